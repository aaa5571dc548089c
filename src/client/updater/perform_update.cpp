#include "client/updater/perform_update.hpp"

#include <set>
#include <string>
#include <system_error>

#include "client/updater/contained_path.hpp"
#include "client/updater/directory_pruning_tree.hpp"
#include "client/updater/file_attributes.hpp"
#include "client/updater/manifest/schema_path.hpp"
#include "client/updater/temp_directory.hpp"
#include "common/util/file_io.hpp"
#include "common/util/quote.hpp"

namespace torvix {
namespace {

class UpdatePerformer {
public:
    UpdatePerformer(const IUpdateSequence& sequence, IPrinter& normal_printer, IPrinter& warning_printer)
        : sequence_(sequence),
          root_directory_(sequence.root_directory()),
          temp_directory_(sequence.temp_directory()),
          normal_(normal_printer),
          warning_(warning_printer) {}

    void run() {
        const auto delete_actions = sequence_.delete_files_actions();
        const auto move_actions = sequence_.move_files_actions();
        const auto emplace_actions = sequence_.emplace_files_actions();
        const auto attribute_actions = sequence_.set_files_attribute_actions();
        std::set<std::int64_t> priorities;
        for (const auto& [priority, action] : delete_actions) priorities.insert(priority);
        for (const auto& [priority, action] : move_actions) priorities.insert(priority);
        for (const auto& [priority, action] : emplace_actions) priorities.insert(priority);
        for (const auto& [priority, action] : attribute_actions) priorities.insert(priority);
        for (const std::int64_t priority : priorities) {
            if (const auto* action = delete_actions.try_get(priority)) delete_files(*action);
            if (const auto* action = move_actions.try_get(priority)) move_files(*action);
            if (const auto* action = emplace_actions.try_get(priority)) emplace_files(*action);
            if (const auto* action = attribute_actions.try_get(priority)) set_attributes(*action);
        }
    }

private:
    // Every file is checked before it is touched: it must stay inside the root directory.
    [[nodiscard]] std::filesystem::path joined(const std::filesystem::path& filename) const {
        auto path = try_join_inside(root_directory_, filename);
        if (!path) {
            throw PerformUpdateError("File " + in_quotes(refused_name_text(filename)) +
                                     " is outside the application directory " +
                                     in_quotes(path_text(root_directory_)));
        }
        return *path;
    }

    void delete_files(const IDeleteFilesAction& action) {
        normal_.writeln("Removing files");
        DirectoryPruningTree tree;
        for (const IDeleteFile* entry : action.files()) {
            const std::filesystem::path path = joined(entry->filename());
            normal_.writeln("  Removing " + in_quotes(path.string()));
            delete_file(path, entry->must_exist());
            tree.add_file(entry->filename());
        }
        normal_.writeln("Removing directories");
        tree.prune(root_directory_, normal_, warning_);
    }

    static void delete_file(const std::filesystem::path& path, bool must_exist) {
        const auto fail = [&](const std::error_code& error) {
            throw PerformUpdateError("Failed to remove file " + in_quotes(path.string()) + ": " + error.message());
        };
        const std::error_code missing = std::make_error_code(std::errc::no_such_file_or_directory);
        // A file that is missing at either step is passed over unless it must exist.
        const auto check = [&](const std::error_code& error) {
            if (!error) return true;
            if (error == missing && !must_exist) return false;
            fail(error);
            return false;
        };
        std::error_code error;
        const auto status = std::filesystem::symlink_status(path, error);
        if (!check(error)) return;
        if (!std::filesystem::exists(status)) {
            check(missing);
            return;
        }
        // Write permission alone, which also lifts a read-only mark; a link's target is left alone.
        if (!std::filesystem::is_symlink(status)) {
            using std::filesystem::perms;
            std::filesystem::permissions(path, perms::owner_write | perms::group_write | perms::others_write,
                                         std::filesystem::perm_options::replace, error);
            if (!check(error)) return;
        }
        const bool removed = std::filesystem::remove(path, error);
        if (!check(error)) return;
        if (!removed) check(missing);
    }

    void move_files(const IMoveFilesAction& action) {
        normal_.writeln("Moving files");
        for (const IMoveFile* entry : action.files()) {
            normal_.writeln("  Move " + in_quotes(path_text(entry->original_filename())) + " to " +
                            in_quotes(path_text(entry->new_filename())));
            const std::filesystem::path original_path = joined(entry->original_filename());
            const std::filesystem::path new_path = joined(entry->new_filename());
            std::error_code error;
            std::filesystem::rename(original_path, new_path, error);
            if (!error) continue;
            std::error_code status_error;
            const bool original_is_missing =
                !std::filesystem::exists(std::filesystem::symlink_status(original_path, status_error));
            if (original_is_missing && !entry->must_exist()) continue;
            throw PerformUpdateError("Failed to rename file " + in_quotes(original_path.string()) + " to " +
                                     in_quotes(new_path.string()) + ": " + error.message());
        }
    }

    void emplace_files(const IEmplaceFilesAction& action) {
        normal_.writeln("Emplacing files");
        for (const IEmplaceFile* entry : action.files()) {
            const std::filesystem::path target_path = joined(entry->target_filename());
            if (!is_lexically_contained(entry->source_filename())) {
                throw PerformUpdateError("Asset " + in_quotes(refused_name_text(entry->source_filename())) +
                                         " is outside the temporary directory");
            }
            const std::filesystem::path source_path = temp_directory_.path_of(path_text(entry->source_filename()));
            std::string read_error;
            const auto content = try_read_file(source_path, &read_error);
            if (!content) {
                throw PerformUpdateError("Asset " + in_quotes(source_path.string()) + " for file " +
                                         in_quotes(target_path.string()) + " is unavailable: " + read_error);
            }
            normal_.writeln("  Emplacing " + in_quotes(path_text(entry->target_filename())));
            try {
                if (target_path.has_parent_path()) std::filesystem::create_directories(target_path.parent_path());
                write_file_atomically(target_path, *content);
            } catch (const std::system_error& error) {
                throw PerformUpdateError("Failed to write file " + in_quotes(target_path.string()) + ": " +
                                         error.code().message());
            }
        }
    }

    void set_attributes(const ISetFilesAttributeAction& action) {
        normal_.writeln("Setting file attributes");
        for (const ISetFileAttribute* entry : action.files()) {
            const std::filesystem::path path = joined(entry->filename());
            const auto fail = [&](const std::string& detail) {
                throw PerformUpdateError("Failed to set attributes of file " + in_quotes(path.string()) + ": " +
                                         detail);
            };
            std::error_code error;
            // Permissions follow links, and a link could lead out of the application directory.
            if (std::filesystem::is_symlink(std::filesystem::symlink_status(path, error))) {
                fail("refusing to follow a symbolic link");
            }
            std::vector<std::string> list_of_changes;
            try {
                list_of_changes = set_file_attributes(
                    path, FileAttributeFlags{.is_executable = entry->is_executable(), .is_readonly = entry->is_readonly()});
            } catch (const std::filesystem::filesystem_error& filesystem_error) {
                fail(filesystem_error.code().message());
            }
            if (list_of_changes.empty()) continue;
            std::string changes;
            for (const auto& change : list_of_changes) {
                if (!changes.empty()) changes += ",";
                changes += change;
            }
            normal_.writeln("  Changed " + in_quotes(path_text(entry->filename())) + " to " + changes);
        }
    }

    const IUpdateSequence& sequence_;
    std::filesystem::path root_directory_;
    TempDirectory temp_directory_;
    IPrinter& normal_;
    IPrinter& warning_;
};

}  // namespace

void perform_update(const IUpdateSequence& update_sequence, IPrinter& normal_printer, IPrinter& warning_printer) {
    UpdatePerformer(update_sequence, normal_printer, warning_printer).run();
}

}  // namespace torvix
