#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "client/updater/file_hasher.hpp"
#include "client/updater/file_tester.hpp"
#include "client/updater/manifest/local_manifest_schema.hpp"
#include "client/updater/manifest/update_directory_schema.hpp"
#include "client/updater/manifest/version_manifest_schema.hpp"
#include "common/system/process.hpp"
#include "common/util/torvix_error.hpp"

namespace torvix {

class UpdateStrategyError : public TorvixError {
public:
    using TorvixError::TorvixError;
};

// The plan records point into the documents they were made from, which outlive them.

struct CoreFileChanges {
    std::vector<const ICoreFile*> list_of_new_files_to_acquire;
    std::vector<const ICoreFile*> list_of_missing_files_to_acquire;
    std::vector<const ICoreFile*> list_of_changed_files_to_acquire;
    std::vector<const ICoreFile*> list_of_unchanged_files;
    std::vector<std::filesystem::path> list_of_files_that_are_deprecated;
};

struct FileRename {
    std::filesystem::path original_filename;
    std::filesystem::path new_filename;
};

struct ConfigFileChanges {
    std::vector<std::filesystem::path> list_of_files_that_are_deprecated;
    std::vector<FileRename> list_of_files_to_rename;
    std::vector<std::filesystem::path> list_of_files_to_leave;
    std::vector<std::filesystem::path> list_of_new_files;
};

struct BackupFileSet {
    std::vector<std::filesystem::path> list_of_core_files_to_backup;
    std::vector<std::filesystem::path> list_of_config_files_to_backup;
    std::vector<std::filesystem::path> list_of_clobbered_files_to_backup;
};

// Everything an update will do, worked out before anything is downloaded or changed.
struct UpdateStrategy {
    std::filesystem::path root_directory;
    const ILocalManifest* local_manifest = nullptr;
    const IVersionManifest* version_manifest = nullptr;
    const IAssetRegister* asset_register = nullptr;
    const IVariant* target_variant = nullptr;
    const IVersion* target_version = nullptr;
    CoreFileChanges core_file_changes;
    ConfigFileChanges config_file_changes;
    std::vector<const IVersion*> list_of_newer_versions;
    std::vector<const IVersion*> list_of_previous_versions;
    BackupFileSet backup_file_set;
    std::string current_operating_system;
    std::filesystem::path current_executable_filename;
    const ILaunchFile* launch_executable = nullptr;
};

using ExecutablePathSource = std::function<std::filesystem::path()>;

struct UpdateStrategyRequest {
    // The application's directory; the empty path is the working directory.
    std::filesystem::path root_directory;
    std::optional<VersionNumber> requested_version;
    std::optional<std::string> requested_variant_name;
    const ILocalManifest& local_manifest;
    const IVersionManifest& version_manifest;
    const IAssetRegister& asset_register;
    const IFileHasher& file_hasher;
    const IFileTester& file_tester;
    // Where the running program's executable is, as the platform reports it. Tests plan for
    // an installed copy of the program by setting it.
    ExecutablePathSource executable_path_source = executable_path;
    // The configured backup directory under the root directory: the updater's own, like its
    // temporary directories, so no file of a release may lie in it.
    std::filesystem::path backup_directory = "update-backup";
};

// Throws UpdateStrategyError when no update can be planned.
UpdateStrategy determine_update_strategy(const UpdateStrategyRequest& request);

}  // namespace torvix
