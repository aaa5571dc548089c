/*
 * Tests an update plan against the target release, the local manifest and the disk, and throws
 * UpdateStrategyError at the first problem it meets. The entry function builds a checker that
 * holds references to the plan's parts and runs its passes in a fixed order. The passes share no
 * results: what one of them collects, such as a set of name keys, is local to it. Names are
 * compared as normalised text where sets are used, and looked up on disk after being joined to the
 * root directory. Returning without an exception is the one sign that the plan was accepted.
 */
#include "client/updater/update_plan_check.hpp"

#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "client/updater/contained_path.hpp"
#include "client/updater/manifest/schema_path.hpp"
#include "client/updater/temp_directory.hpp"
#include "client/updater/update_filename_check.hpp"
#include "common/util/application_file_names.hpp"
#include "common/util/quote.hpp"

namespace torvix {
namespace {

// Spellings of one name get the same key: "data/./a.txt" and "data/x/../a.txt" both become
// "data/a.txt", with forward slashes on each platform. Letter case is kept, so "A.txt" and "a.txt"
// are two keys.
std::string key_of(const std::filesystem::path& filename) {
    return filename.lexically_normal().generic_string();
}

// With an empty root the name stays relative and the system resolves it against the working
// directory. The join stays below the root for relative names only, because an absolute right-hand
// side would replace the root.
std::filesystem::path joined(const std::filesystem::path& root_directory, const std::filesystem::path& filename) {
    return root_directory.empty() ? filename : root_directory / filename;
}

class PlanChecker {
public:
    PlanChecker(const UpdateStrategyRequest& request, const IVersion& target, const CoreFileChanges& core_changes,
                const ConfigFileChanges& config_changes)
        : request_(request), target_(target), core_changes_(core_changes), config_changes_(config_changes) {}

    // The names of the release and of the deprecated lists are checked first, because the later
    // passes pass them to the file system. The order also decides which message the user sees when
    // a plan has several problems.
    void run() const {
        check_names();
        check_places();
        check_deletions();
        check_overlaps();
        check_user_files();
        check_renames();
    }

private:
    [[noreturn]] static void fail(const std::filesystem::path& filename, const std::string& detail) {
        throw UpdateStrategyError("File " + in_quotes(refused_name_text(filename)) + " can't be updated: " + detail);
    }

    // Containment is tested twice. The first test reads just the text and stops a name such as
    // "../a.txt"; the last one works with the real root, so it also stops "data/a.txt" where
    // "data" is a link that leads elsewhere.
    void check_name(const std::filesystem::path& filename) const {
        if (!is_lexically_contained(filename)) fail(filename, "it is outside the application directory");
        if (is_in_updaters_folders(filename)) fail(filename, "it lies in a folder of the updater's own");
        // Before the links are resolved, which fails for names the system can't take.
        if (const auto fault = try_find_filename_fault(filename)) fail(filename, *fault);
        if (!try_join_inside(request_.root_directory, filename))
            fail(filename, "it is outside the application directory");
    }

    // Launch files are checked for each system the release lists, not just the running one.
    // Deprecated names come from the change lists rather than the target, and need the same test
    // because they name files to be deleted.
    void check_names() const {
        for (const auto& [filename, core_file] : target_.core_files()) check_name(filename);
        for (const auto& [key, config_file] : target_.config_files()) check_name(config_file.filename());
        for (const auto& [system, launch_file] : target_.launch_files()) check_name(launch_file.filename());
        for (const auto& filename : core_changes_.list_of_files_that_are_deprecated) check_name(filename);
        for (const auto& filename : config_changes_.list_of_files_that_are_deprecated) check_name(filename);
    }

    // The temporary directories of updates and the backup directory belong to the updater: a
    // release that put files there could change what a later update rolls back or restores.
    [[nodiscard]] bool is_in_updaters_folders(const std::filesystem::path& filename) const {
        // An empty path has no first component, so begin() must not be dereferenced for it.
        if (filename.lexically_normal().empty()) return false;
        const std::string first = (*filename.lexically_normal().begin()).string();
        // A prefix match is enough, since the directory's full name has more after the prefix or
        // may equal it. Deeper components are not looked at: the same prefix further down the path
        // is allowed.
        if (first.starts_with(TempDirectoryCreator::DIRECTORY_PREFIX)) return true;
        const std::filesystem::path backup = request_.backup_directory.lexically_normal();
        if (backup.empty() || backup.is_absolute() || !is_lexically_contained(backup)) return false;
        const std::filesystem::path normal = filename.lexically_normal();
        auto backup_component = backup.begin();
        // Whole components are compared. With the backup directory "backup/old", the names
        // "backup/old" and "backup/old/a.txt" match, "backup/older/a.txt" differs at the second
        // component, and "backup" ends too early. The end test must stay first, as it guards the
        // dereference of component.
        for (auto component = normal.begin(); backup_component != backup.end(); ++component, ++backup_component) {
            if (component == normal.end() || !paths_equal(*component, *backup_component)) return false;
        }
        return true;
    }

    // The user's own settings, their backup and variables are never replaced or deleted as
    // core files of the application, whichever manifest names them so; only configuration files
    // may bear their names.
    void check_user_files() const {
        // Only the target's configuration files earn the exemption; unlike in check_overlaps, the
        // local manifest is not consulted.
        std::set<std::string> config_keys;
        for (const auto& [key, config_file] : target_.config_files()) config_keys.insert(key_of(config_file.filename()));
        const auto refuse_user_file = [&](const std::filesystem::path& filename, const char* what) {
            for (const std::string_view owned : USER_OWNED_FILENAMES) {
                if (paths_equal(filename, std::filesystem::path(owned)) && !config_keys.contains(key_of(filename))) {
                    throw UpdateStrategyError("File " + in_quotes(path_text(filename)) +
                                              " belongs to the user, so the release can't " + what + " it");
                }
            }
        };
        for (const auto& [filename, core_file] : target_.core_files()) refuse_user_file(filename, "replace");
        for (const auto& filename : core_changes_.list_of_files_that_are_deprecated) refuse_user_file(filename, "delete");
    }

    // Every file to write must find its parents as directories, or room to make them.
    void check_places() const {
        std::vector<std::filesystem::path> list_of_written;
        // These three lists are the core files to be put in place. Files to delete are left out,
        // since they need no parent directory made for them.
        for (const auto* list :
             {&core_changes_.list_of_new_files_to_acquire, &core_changes_.list_of_missing_files_to_acquire,
              &core_changes_.list_of_changed_files_to_acquire}) {
            for (const ICoreFile* core_file : *list) list_of_written.push_back(core_file->filename());
        }
        // A renamed configuration file is written at its new name, so that name needs usable
        // parents too; the original name does not.
        for (const FileRename& rename : config_changes_.list_of_files_to_rename) {
            list_of_written.push_back(rename.new_filename);
        }
        for (const auto& filename : list_of_written) {
            if (const auto fault = try_find_parent_fault(request_.root_directory, filename)) fail(filename, *fault);
        }
    }

    // Only files and links are ever deleted.
    void check_deletions() const {
        for (const auto* list :
             {&core_changes_.list_of_files_that_are_deprecated, &config_changes_.list_of_files_that_are_deprecated}) {
            for (const auto& filename : *list) {
                std::error_code error;
                // symlink_status does not follow links, so a link to a directory counts as a link
                // and passes. With the error_code overload a missing file gives a status that is
                // no directory instead of an exception, so it passes as well.
                const auto status = std::filesystem::symlink_status(joined(request_.root_directory, filename), error);
                if (std::filesystem::is_directory(status)) fail(filename, "it is a directory and can't be removed");
            }
        }
    }

    // A core file must never take a configuration file's name, and no name of the release may be
    // a directory of another.
    void check_overlaps() const {
        // Configuration names of the installed version count along with the target's. A new core
        // file therefore can't take the name of a configuration file that the target itself no
        // longer lists.
        std::set<std::string> config_keys;
        for (const auto& [key, config_file] : request_.local_manifest.config_files()) {
            config_keys.insert(key_of(config_file.filename()));
        }
        for (const auto& [key, config_file] : target_.config_files())
            config_keys.insert(key_of(config_file.filename()));
        // Deprecated core files are included because they are to be deleted: one that shares its
        // name with a configuration file would take that file with it.
        std::vector<std::filesystem::path> list_of_core_names;
        for (const auto& [filename, core_file] : target_.core_files()) list_of_core_names.push_back(filename);
        list_of_core_names.insert(list_of_core_names.end(), core_changes_.list_of_files_that_are_deprecated.begin(),
                                  core_changes_.list_of_files_that_are_deprecated.end());
        for (const auto& filename : list_of_core_names) {
            if (config_keys.contains(key_of(filename))) {
                throw UpdateStrategyError("Core file " + in_quotes(path_text(filename)) +
                                          " is also named as a configuration file");
            }
        }

        // Deprecated core names are left out here, so this step does not object to a new name
        // below an old core file.
        std::set<std::string> release_keys = config_keys;
        for (const auto& [filename, core_file] : target_.core_files()) release_keys.insert(key_of(filename));
        for (const std::string& key : release_keys) {
            std::filesystem::path parent = std::filesystem::path(key).parent_path();
            // For "data/a/b.txt" the walk tests "data/a", then "data", and stops at the empty
            // path. It relies on relative keys, because the root of an absolute path is its own
            // parent.
            for (; !parent.empty(); parent = parent.parent_path()) {
                if (release_keys.contains(parent.generic_string())) {
                    throw UpdateStrategyError("File " + in_quotes(key) + " can't be updated: " +
                                              in_quotes(parent.generic_string()) + " is a file of the release");
                }
            }
        }
    }

    // A rename never replaces a file: where both names are taken, the user's file would be lost.
    void check_renames() const {
        for (const FileRename& rename : config_changes_.list_of_files_to_rename) {
            const FileStat original =
                request_.file_tester.stat_file(joined(request_.root_directory, rename.original_filename));
            const FileStat target =
                request_.file_tester.stat_file(joined(request_.root_directory, rename.new_filename));
            // Refused only when both names exist. If just one of them does, or neither, no file
            // stands to be overwritten by another and the plan passes.
            if (original.does_exist && target.does_exist) {
                throw UpdateStrategyError("Configuration file " + in_quotes(path_text(rename.new_filename)) +
                                          " already exists, so " + in_quotes(path_text(rename.original_filename)) +
                                          " can't be renamed to it");
            }
        }
    }

    // The checker keeps references, not copies, so the arguments must outlive it.
    const UpdateStrategyRequest& request_;
    const IVersion& target_;
    const CoreFileChanges& core_changes_;
    const ConfigFileChanges& config_changes_;
};

}  // namespace

// The checker is a temporary that lives for this one statement, which keeps its references valid
// throughout the run.
void check_update_plan(const UpdateStrategyRequest& request, const IVersion& target,
                       const CoreFileChanges& core_changes, const ConfigFileChanges& config_changes) {
    PlanChecker(request, target, core_changes, config_changes).run();
}

}  // namespace torvix
