/*
 * Works out an update plan from the installed and published manifests, the asset register and the
 * state of the disk, without changing a file. The target variant and version are chosen first,
 * because all later steps compare against that version. Core files are then sorted by digest and
 * config files by key, and the two results are checked together. The backup set is derived from
 * those results, so it has to come after them. The plan is returned by value at the very end, so a
 * throw at any step leaves the caller with no partial plan.
 */
#include "client/updater/update_strategy.hpp"

#include <algorithm>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "client/updater/manifest/schema_path.hpp"
#include "client/updater/update_plan_check.hpp"
#include "common/system/platform.hpp"
#include "common/util/quote.hpp"

namespace torvix {
namespace {

// Compares with paths_equal rather than operator==, the same test that tells a renamed config file
// from one left in place.
bool contains_path(const std::vector<std::filesystem::path>& list_of_paths, const std::filesystem::path& path) {
    return std::any_of(list_of_paths.begin(), list_of_paths.end(),
                       [&](const std::filesystem::path& listed) { return paths_equal(listed, path); });
}

// An empty root leaves the filename relative to the working directory. Filenames are expected to
// be relative, since operator/ discards the root when its right side is absolute.
std::filesystem::path joined(const std::filesystem::path& root_directory, const std::filesystem::path& filename) {
    return root_directory.empty() ? filename : root_directory / filename;
}

// Without a requested variant the installed one is kept. The lookup can fail in that case too,
// when the version manifest does not list the installed variant.
const IVariant& find_target_variant(const UpdateStrategyRequest& request) {
    const std::string& name = request.requested_variant_name ? *request.requested_variant_name
                                                             : request.local_manifest.variant_name();
    const IVariant* variant = request.version_manifest.variants().try_get(name);
    if (variant == nullptr) {
        throw UpdateStrategyError("Requested variant " + in_quotes(name) + " does not exist in the version manifest");
    }
    return *variant;
}

// The requested release, or the highest by version ordering (release dates play no part).
const IVersion& find_target_version(const UpdateStrategyRequest& request, const IVariant& variant) {
    const auto versions = variant.versions();
    // The requested version is not compared with the installed one here, so an older release
    // passes this step.
    if (request.requested_version) {
        const IVersion* version = versions.try_get(*request.requested_version);
        if (version == nullptr) {
            throw UpdateStrategyError("Requested version " + in_quotes(request.requested_version->text()) +
                                      " in variant " + in_quotes(variant.name()) +
                                      " does not exist in the version manifest");
        }
        return *version;
    }
    // Stays null only if the loop body never ran, so the null test below also detects a variant
    // without versions.
    const IVersion* highest = nullptr;
    for (const auto& [number, version] : versions) {
        if (highest == nullptr || number > highest->number()) highest = &version;
    }
    if (highest == nullptr) {
        throw UpdateStrategyError("Requested variant " + in_quotes(variant.name()) +
                                  " has no versions in the version manifest");
    }
    return *highest;
}

// Sorts the target's core files into new, missing, changed and unchanged, and lists installed
// files the target lacks as deprecated. With a, b, c installed and b, c, d in the target, a is
// deprecated and d is new. If b is gone from disk it is missing, and if c still has the target's
// digest it is unchanged.
CoreFileChanges plan_core_files(const UpdateStrategyRequest& request, const IVersion& target) {
    const auto target_files = target.core_files();
    const auto assets = request.asset_register.assets();
    // Covers files that may turn out unchanged as well, and runs before any hashing, so a gap in
    // the register is reported before local files are read.
    for (const auto& [filename, core_file] : target_files) {
        if (!assets.contains(core_file.digest())) {
            throw UpdateStrategyError("Core file " + in_quotes(path_text(filename)) + " with digest " +
                                      in_quotes(core_file.digest().text()) + " does not appear in the asset register");
        }
    }

    CoreFileChanges changes;
    const std::vector<std::filesystem::path> local_files = request.local_manifest.core_files().to_vector();
    for (const auto& local_file : local_files) {
        if (!target_files.contains(local_file)) changes.list_of_files_that_are_deprecated.push_back(local_file);
    }
    // Looked up by identity: a release of thousands of files is not compared pair by pair.
    std::unordered_set<std::string> local_identities;
    local_identities.reserve(local_files.size());
    for (const auto& local_file : local_files) local_identities.insert(path_identity(local_file));
    // Holds one flag per target file in iteration order. The second loop reads the flags by
    // position, so both loops must walk the same dictionary.
    std::vector<bool> is_installed;
    is_installed.reserve(target_files.size());
    for (const auto& [filename, core_file] : target_files) {
        is_installed.push_back(local_identities.contains(path_identity(filename)));
        if (!is_installed.back()) changes.list_of_new_files_to_acquire.push_back(&core_file);
    }
    std::size_t index = 0;
    for (const auto& [filename, core_file] : target_files) {
        // The increment is part of the test so that skipped files advance the index too; otherwise
        // later files would read the wrong flag.
        if (!is_installed[index++]) continue;
        HexDigest local_digest;
        try {
            local_digest = request.file_hasher.hash_file(joined(request.root_directory, filename));
        } catch (const HashFileNotFoundError&) {
            // A file the manifest lists but the disk lacks is acquired again instead of ending the
            // plan. A HashError that reaches the next handler does end it, converted so that
            // callers see the updater's own error type.
            changes.list_of_missing_files_to_acquire.push_back(&core_file);
            continue;
        } catch (const HashError& error) {
            throw UpdateStrategyError(error.what());
        }
        // The comparison is with the target's digest, so a locally altered file is acquired again
        // even when the target is the version already installed.
        if (local_digest == core_file.digest()) {
            changes.list_of_unchanged_files.push_back(&core_file);
        } else {
            changes.list_of_changed_files_to_acquire.push_back(&core_file);
        }
    }
    return changes;
}

// Matches config files by key, not by name, which is how a rename is recognised; their contents
// are not compared. With 1:a, 2:b, 3:c installed and 1:a, 2:d, 4:e in the target, a is left, b is
// renamed to d, c is deprecated and e is new.
ConfigFileChanges plan_config_files(const ILocalManifest& local_manifest, const IVersion& target) {
    const auto local_files = local_manifest.config_files();
    const auto target_files = target.config_files();
    ConfigFileChanges changes;
    // An ordered set, so files to leave and to rename are listed by ascending key whatever order
    // the manifests use.
    std::set<std::int64_t> shared_keys;
    for (const auto& [config_key, config_file] : local_files) {
        if (target_files.contains(config_key)) {
            shared_keys.insert(config_key);
        } else {
            changes.list_of_files_that_are_deprecated.push_back(config_file.filename());
        }
    }
    for (const auto& [config_key, config_file] : target_files) {
        if (!local_files.contains(config_key)) changes.list_of_new_files.push_back(config_file.filename());
    }
    for (const std::int64_t config_key : shared_keys) {
        const std::filesystem::path local_name = local_files.get(config_key).filename();
        const std::filesystem::path target_name = target_files.get(config_key).filename();
        if (paths_equal(local_name, target_name)) {
            changes.list_of_files_to_leave.push_back(local_name);
        } else {
            changes.list_of_files_to_rename.push_back(FileRename{.original_filename = local_name,
                                                                 .new_filename = target_name});
        }
    }
    return changes;
}

// Returns pointers into the variant, sorted here so that the result does not depend on the order
// in which the manifest lists its versions.
std::vector<const IVersion*> versions_in_ascending_order(const IVariant& variant, auto&& is_wanted) {
    std::vector<const IVersion*> list_of_versions;
    for (const auto& [number, version] : variant.versions()) {
        if (is_wanted(number)) list_of_versions.push_back(&version);
    }
    std::stable_sort(list_of_versions.begin(), list_of_versions.end(),
                     [](const IVersion* first, const IVersion* second) { return first->number() < second->number(); });
    return list_of_versions;
}

std::vector<std::filesystem::path> filenames_of(const std::vector<const ICoreFile*>& list_of_files) {
    std::vector<std::filesystem::path> filenames;
    filenames.reserve(list_of_files.size());
    for (const ICoreFile* core_file : list_of_files) filenames.push_back(core_file->filename());
    return filenames;
}

// Core files to save are the changed, unchanged and deprecated ones; missing files are left out
// because hashing found nothing to save. Deprecated core files and the installed names of config
// files are taken from the manifest without a look at the disk, so an entry may name a file that
// is not there.
BackupFileSet plan_backup(const UpdateStrategyRequest& request, const CoreFileChanges& core_changes,
                          const ConfigFileChanges& config_changes) {
    BackupFileSet backup;
    auto& core_files = backup.list_of_core_files_to_backup;
    core_files = filenames_of(core_changes.list_of_changed_files_to_acquire);
    const auto unchanged = filenames_of(core_changes.list_of_unchanged_files);
    core_files.insert(core_files.end(), unchanged.begin(), unchanged.end());
    core_files.insert(core_files.end(), core_changes.list_of_files_that_are_deprecated.begin(),
                      core_changes.list_of_files_that_are_deprecated.end());

    auto& config_files = backup.list_of_config_files_to_backup;
    for (const auto& rename : config_changes.list_of_files_to_rename) config_files.push_back(rename.original_filename);
    config_files.insert(config_files.end(), config_changes.list_of_files_to_leave.begin(),
                        config_changes.list_of_files_to_leave.end());
    config_files.insert(config_files.end(), config_changes.list_of_files_that_are_deprecated.begin(),
                        config_changes.list_of_files_that_are_deprecated.end());
    // A rename target that is taken (while the file to rename is missing) is saved as well.
    for (const auto& rename : config_changes.list_of_files_to_rename) {
        if (request.file_tester.stat_file(joined(request.root_directory, rename.new_filename)).does_exist) {
            config_files.push_back(rename.new_filename);
        }
    }

    // A new file is unknown to the local manifest, yet something may already occupy its place. A
    // regular file there is saved before it would be overwritten, while anything else stops the
    // plan.
    for (const ICoreFile* core_file : core_changes.list_of_new_files_to_acquire) {
        const FileStat stat = request.file_tester.stat_file(joined(request.root_directory, core_file->filename()));
        if (!stat.does_exist) continue;
        if (!stat.is_file) {
            throw UpdateStrategyError("Destination file " + in_quotes(path_text(core_file->filename())) +
                                      " already exists and is a directory");
        }
        backup.list_of_clobbered_files_to_backup.push_back(core_file->filename());
    }
    return backup;
}

// Absolute and lexically normal, without a trailing separator; links are left as they are.
std::filesystem::path normal_absolute(const std::filesystem::path& path) {
    // An empty path becomes "." and so means the working directory. In /srv/app that expands to
    // /srv/app/. and normalises to /srv/app/, from which the next step drops the trailing
    // separator.
    std::filesystem::path normal = std::filesystem::absolute(path.empty() ? "." : path).lexically_normal();
    // A bare root such as / has no relative part and is kept whole.
    if (!normal.has_filename() && normal.has_relative_path()) normal = normal.parent_path();
    return normal;
}

// The running executable relative to the root; it must be one of the installed core files,
// or the update could not replace the program that is running.
std::filesystem::path find_current_executable(const UpdateStrategyRequest& request) {
    const std::filesystem::path reported = request.executable_path_source();
    // Purely lexical: with the root /srv/app, /srv/app/bin/run gives bin/run, and /srv/other/run
    // gives ../other/run, which is refused below.
    const std::filesystem::path relative =
        reported.empty() ? std::filesystem::path{}
                         : normal_absolute(reported).lexically_relative(normal_absolute(request.root_directory));
    const std::string path = reported.string();
    // The emptiness tests must come first, since an empty path has no first element to
    // dereference. An empty result means that no relative path exists, for instance between two
    // Windows drives; a leading ".." means outside the root, and "." is the root itself.
    if (reported.empty() || relative.empty() || *relative.begin() == ".." || relative == ".") {
        throw UpdateStrategyError("Current executable " + in_quotes(path) +
                                  " is not running from the application directory");
    }
    if (!contains_path(request.local_manifest.core_files().to_vector(), relative)) {
        throw UpdateStrategyError("Current executable " + in_quotes(path) + " is not listed in the core files");
    }
    return relative;
}

}  // namespace

UpdateStrategy determine_update_strategy(const UpdateStrategyRequest& request) {
    UpdateStrategy strategy;
    strategy.root_directory = request.root_directory;
    strategy.local_manifest = &request.local_manifest;
    strategy.version_manifest = &request.version_manifest;
    strategy.asset_register = &request.asset_register;

    const IVariant& target_variant = find_target_variant(request);
    const IVersion& target_version = find_target_version(request, target_variant);
    strategy.target_variant = &target_variant;
    strategy.target_version = &target_version;

    strategy.core_file_changes = plan_core_files(request, target_version);
    strategy.config_file_changes = plan_config_files(request.local_manifest, target_version);
    // Needs both sets of changes, and runs before the backup is planned. No result is used, so it
    // can stop the plan only by throwing.
    check_update_plan(request, target_version, strategy.core_file_changes, strategy.config_file_changes);

    const VersionNumber& installed = request.local_manifest.version_number();
    const VersionNumber& target = target_version.number();
    // Splits the variant's versions at the installed one. With versions 1 to 5, 2 installed and 4
    // as target, the newer list is 3, 4 and the previous list is 1, 2, while 5 is in neither. A
    // target at or below the installed version leaves the newer list empty.
    if (request.local_manifest.variant_name() == target_variant.name()) {
        strategy.list_of_newer_versions = versions_in_ascending_order(
            target_variant, [&](const VersionNumber& number) { return number > installed && number <= target; });
        strategy.list_of_previous_versions =
            versions_in_ascending_order(target_variant, [&](const VersionNumber& number) { return number <= installed; });
    } else {
        // After a change of variant, all versions of the new variant, the target included, count
        // as previous. They keep the dictionary's own order, and the newer list stays empty.
        for (const auto& [number, version] : target_variant.versions()) {
            strategy.list_of_previous_versions.push_back(&version);
        }
    }

    strategy.backup_file_set = plan_backup(request, strategy.core_file_changes, strategy.config_file_changes);
    strategy.current_operating_system = std::string(OPERATING_SYSTEM_IDENTIFIER);
    strategy.current_executable_filename = find_current_executable(request);
    // Null when the target names no launch file for this operating system. That is no error here,
    // so users of the plan must test the pointer.
    strategy.launch_executable = target_version.launch_files().try_get(strategy.current_operating_system);
    return strategy;
}

}  // namespace torvix
