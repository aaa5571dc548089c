#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/updater/manifest/local_manifest_schema.hpp"
#include "client/updater/manifest/update_directory_schema.hpp"
#include "client/updater/manifest/version_manifest_schema.hpp"
#include "common/util/json_text.hpp"

namespace torvix::updater_test {

// A directory of its own under the system's temporary directory, removed with its contents.
class ScratchDirectory {
public:
    ScratchDirectory();
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    [[nodiscard]] const std::filesystem::path& path() const { return path_; }
    [[nodiscard]] std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }
    // Writes the file, making its directories.
    void write(const std::filesystem::path& name, std::string_view content) const;
    [[nodiscard]] std::string read(const std::filesystem::path& name) const;
    [[nodiscard]] bool exists(const std::filesystem::path& name) const;
    // "file:///..." of a file in the directory.
    [[nodiscard]] std::string url_of(const std::filesystem::path& name) const;

private:
    std::filesystem::path path_;
};

// Changes the working directory for the life of the object.
class WorkingDirectoryChange {
public:
    explicit WorkingDirectoryChange(const std::filesystem::path& directory);
    ~WorkingDirectoryChange();
    WorkingDirectoryChange(const WorkingDirectoryChange&) = delete;
    WorkingDirectoryChange& operator=(const WorkingDirectoryChange&) = delete;

private:
    std::filesystem::path previous_;
};

// SHA3-224 in lower-case hex, computed here independently of the program.
std::string sha3_224_hex(std::string_view content);

// Small descriptions of the update documents, turned into JSON and loaded.
struct ReleaseFile {
    std::string filename;
    std::string content;
    bool exe = false;
};

struct Release {
    std::string version;
    std::vector<ReleaseFile> core_files;
    std::map<int, std::string> config_files;
    std::map<std::string, std::string> launch_files;
    std::string date = "2024-01-01";
};

struct LocalInstallation {
    std::string variant = "main";
    std::string version;
    std::vector<std::string> core_files;
    std::map<int, std::string> config_files;
};

OrderedJson local_manifest_json(const LocalInstallation& installation);
// Variants in the order given.
OrderedJson version_manifest_json(const std::vector<std::pair<std::string, std::vector<Release>>>& variants);
// Registers every core file of every release as an asset under `asset_url_prefix` + digest,
// with its true size unless `size_adjustment` changes it.
OrderedJson update_directory_json(const std::vector<Release>& releases, std::string_view version_manifest_url,
                                  std::string_view asset_url_prefix, std::int64_t size_adjustment = 0);

std::unique_ptr<LocalManifestSchema> load_local_manifest(const OrderedJson& value);
std::unique_ptr<VersionManifestSchema> load_version_manifest(const OrderedJson& value);
std::unique_ptr<UpdateDirectorySchema> load_update_directory(const OrderedJson& value);

// Runs a shell command line and returns its standard output.
std::string command_output(const std::string& command_line);
// "name compress_type content" for each entry of a zip archive, read by Python's zipfile.
std::vector<std::string> zip_entries(const std::filesystem::path& archive);
// The entry names of a zip archive, read by Python's zipfile.
std::vector<std::string> zip_entry_names(const std::filesystem::path& archive);

// Lines of a text, without the final empty one.
std::vector<std::string> lines_of(std::string_view text);
// Whether `lines` holds `wanted` in that order (other lines may come between).
bool contains_in_order(const std::vector<std::string>& lines, const std::vector<std::string>& wanted);

}  // namespace torvix::updater_test
