/*
 * Runs an update under a lock and a journal. perform_update locks the temporary directory, rolls
 * back a leftover journal, checks the sequence and records the files to be touched; only then does
 * UpdatePerformer change anything. Its steps report failure by throwing, and perform_update keeps
 * the message, rolls back and throws again with the outcome. A journal that still exists marks an
 * unfinished update, so it is discarded only after success or after a completed rollback.
 * roll_back_interrupted_update uses the same lock and the same rollback.
 */
#include "client/updater/perform_update.hpp"

#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "client/updater/directory_pruning_tree.hpp"
#include "client/updater/file_attributes.hpp"
#include "client/updater/manifest/schema_path.hpp"
#include "client/updater/sha3_224_hasher.hpp"
#include "client/updater/temp_directory.hpp"
#include "client/updater/update_journal.hpp"
#include "client/updater/update_sequence_check.hpp"
#include "client/updater/update_sequence_order.hpp"
#include "common/system/directory_lock.hpp"
#include "common/system/file_system.hpp"
#include "common/util/file_io.hpp"
#include "common/util/quote.hpp"
#include "common/util/regular_file_reader.hpp"

namespace torvix {
namespace {

// 1 << 20 is 1048576 bytes, so reading an asset takes one block of 1 MiB however large the file
// is.
constexpr std::size_t ASSET_BLOCK_SIZE = std::size_t{1} << 20;

// The read bits of owner, group and others, each with the execute bit that goes with it.
constexpr std::pair<std::filesystem::perms, std::filesystem::perms> READ_AND_EXECUTE[] = {
    {std::filesystem::perms::owner_read, std::filesystem::perms::owner_exec},
    {std::filesystem::perms::group_read, std::filesystem::perms::group_exec},
    {std::filesystem::perms::others_read, std::filesystem::perms::others_exec},
};

// Does the work of a single run. The sequence and the printers are held by reference and must
// outlive it. The check result must come from this same sequence, because its set of replaced
// deletions is searched by the address of each entry.
class UpdatePerformer {
public:
    UpdatePerformer(const IUpdateSequence& sequence, SequenceCheckResult check, IPrinter& normal_printer,
                    IPrinter& warning_printer)
        : sequence_(sequence),
          check_(std::move(check)),
          root_directory_(sequence.root_directory()),
          temp_directory_(sequence.temp_directory()),
          normal_(normal_printer),
          warning_(warning_printer) {}

    // A null action means that the priority has none of that kind. Deleting comes before moving
    // because a move refuses a name that is taken, so a deletion at the same priority can free it
    // first. The launch file comes last, so that it is judged by the mode that all the attribute
    // actions left behind.
    void run() {
        for (const PriorityActions& actions : actions_in_running_order(sequence_)) {
            if (actions.delete_action != nullptr) delete_files(*actions.delete_action);
            if (actions.move_action != nullptr) move_files(*actions.move_action);
            if (actions.emplace_action != nullptr) emplace_files(*actions.emplace_action);
            if (actions.attribute_action != nullptr) set_attributes(*actions.attribute_action);
        }
        if (const auto launch_filename = sequence_.launch_filename()) make_launchable(*launch_filename);
    }

private:
    [[nodiscard]] std::filesystem::path joined(const std::filesystem::path& filename) const {
        return root_directory_.empty() ? filename : root_directory_ / filename;
    }

    void delete_files(const IDeleteFilesAction& action) {
        normal_.writeln("Removing files");
        DirectoryPruningTree tree;
        for (const IDeleteFile* entry : action.files()) {
            const std::filesystem::path path = joined(entry->filename());
            // A file that a later step replaces stays where it is, so that emplacing finds it,
            // demands a digest for its asset and keeps its mode. It is not added to the pruning
            // tree either.
            if (check_.set_of_replaced_deletions.contains(entry)) {
                normal_.writeln("  Leaving " + in_quotes(path.string()) + " to be replaced");
                continue;
            }
            normal_.writeln("  Removing " + in_quotes(path.string()));
            delete_file(path, entry->must_exist());
            // The name goes in without the root, which prune receives separately. It is added even
            // when an optional file was already gone, so the directories that held it are still
            // considered for pruning.
            tree.add_file(entry->filename());
        }
        normal_.writeln("Removing directories");
        tree.prune(root_directory_, normal_, warning_);
    }

    // Only files and links are removed, and nothing is changed before the removal: a file's
    // permissions don't matter to its removal here, only its directory's.
    static void delete_file(const std::filesystem::path& path, bool must_exist) {
        const auto fail = [&](const std::string& detail) {
            throw PerformUpdateError("Failed to remove file " + in_quotes(path.string()) + ": " + detail);
        };
        // A missing file may be reported through the error code as well as through the status.
        // That case is not a failure yet: `must_exist` decides about it below.
        const std::error_code missing = std::make_error_code(std::errc::no_such_file_or_directory);
        std::error_code error;
        // Looks at the link itself and not at its target, so a dangling link still counts as
        // existing and can be removed.
        const auto status = std::filesystem::symlink_status(path, error);
        if (error && error != missing) fail(error.message());
        if (!std::filesystem::exists(status)) {
            if (must_exist) fail(missing.message());
            return;
        }
        if (std::filesystem::is_directory(status)) fail("it is a directory");
        if (!std::filesystem::is_regular_file(status) && !std::filesystem::is_symlink(status)) {
            fail("it is not a regular file or a link");
        }
        // A program or DLL in use on Windows is set aside instead, and removed on a later start.
        const bool removed = remove_file(path, error);
        if (error) fail(error.message());
        // The file can disappear between the status check and the removal, which matters only if
        // it had to exist.
        if (!removed && must_exist) fail(missing.message());
    }

    void move_files(const IMoveFilesAction& action) {
        normal_.writeln("Moving files");
        for (const IMoveFile* entry : action.files()) {
            normal_.writeln("  Move " + in_quotes(path_text(entry->original_filename())) + " to " +
                            in_quotes(path_text(entry->new_filename())));
            const std::filesystem::path original_path = joined(entry->original_filename());
            const std::filesystem::path new_path = joined(entry->new_filename());
            std::error_code status_error;
            const bool original_is_missing =
                !std::filesystem::exists(std::filesystem::symlink_status(original_path, status_error));
            try {
                if (original_is_missing) {
                    if (!entry->must_exist()) continue;
                    // Thrown as a filesystem_error so that the catch below words it just like a
                    // failed rename.
                    throw std::filesystem::filesystem_error(
                        "rename", original_path, new_path, std::make_error_code(std::errc::no_such_file_or_directory));
                }
                // A file may move into a folder that is new, as a written file may.
                if (new_path.has_parent_path()) std::filesystem::create_directories(new_path.parent_path());
                rename_without_replacing(original_path, new_path);
            } catch (const std::filesystem::filesystem_error& error) {
                throw PerformUpdateError("Failed to rename file " + in_quotes(original_path.string()) + " to " +
                                         in_quotes(new_path.string()) + ": " + error.code().message());
            }
        }
    }

    void emplace_files(const IEmplaceFilesAction& action) {
        normal_.writeln("Emplacing files");
        for (const IEmplaceFile* entry : action.files()) {
            const std::filesystem::path target_path = joined(entry->target_filename());
            const std::string source_name = path_text(entry->source_filename());
            const std::filesystem::path source_path = temp_directory_.path_of(source_name);
            const std::string asset_text =
                "Asset " + in_quotes(source_path.string()) + " for file " + in_quotes(target_path.string());
            // Comes before the directories and the writer, so a missing or wrong asset stops the
            // update with nothing created for this target.
            const auto expected_digest = check_asset(source_name, source_path, target_path, asset_text);
            normal_.writeln("  Emplacing " + in_quotes(path_text(entry->target_filename())));
            try {
                if (target_path.has_parent_path()) std::filesystem::create_directories(target_path.parent_path());
                // A replaced file keeps its mode. The asset is copied block by block: it may be
                // larger than memory.
                AtomicFileWriter writer(target_path);
                Sha3_224Hasher hasher;
                const auto read_error = try_read_in_blocks(source_path, [&](std::string_view data) {
                    writer.write(data);
                    // Without an expected digest there is nothing to compare with, so the hashing
                    // is skipped.
                    if (expected_digest) hasher.update(data);
                });
                if (read_error) throw PerformUpdateError(asset_text + " is unavailable: " + *read_error);
                // The asset is the one that was checked, even if it changed since.
                if (expected_digest) {
                    const HexDigest actual = hasher.finish();
                    if (actual != *expected_digest) {
                        throw PerformUpdateError(asset_text + " integrity failure: Actual " + in_quotes(actual.text()));
                    }
                }
                // The commit has to stay last: a copy that was cut short by a read error, or whose
                // digest differs, has thrown before this point and is never committed.
                writer.commit();
            } catch (const std::system_error& error) {
                throw PerformUpdateError("Failed to write file " + in_quotes(target_path.string()) + ": " +
                                         error.code().message());
            }
        }
    }

    // Reads the whole file in blocks, handing each on; the reason when it cannot be read.
    static std::optional<std::string> try_read_in_blocks(const std::filesystem::path& path,
                                                         const std::function<void(std::string_view)>& take) {
        std::string error;
        auto reader = RegularFileReader::try_open(path, error, std::numeric_limits<std::uint64_t>::max());
        if (!reader) return error;
        std::string block(ASSET_BLOCK_SIZE, '\0');
        while (true) {
            // The result is empty on an error, 0 at the end of the file, and otherwise the number
            // of bytes read. With full reads, a file of 2.5 MiB is handed on as 1 MiB, 1 MiB and
            // 0.5 MiB, and the next read returns 0.
            const auto got = reader->try_read(block.data(), block.size(), error);
            if (!got) return error;
            if (*got == 0) return std::nullopt;
            // Only the bytes just read are passed, since the rest of the block may hold older
            // data. The view is valid during this call alone, because the next read overwrites the
            // block.
            take(std::string_view(block.data(), *got));
        }
    }

    // An asset is named by its digest. One that replaces an installed file must prove it, before
    // anything is written for it: the digest it must have, when it has to have one.
    static std::optional<HexDigest> check_asset(const std::string& source_name,
                                                const std::filesystem::path& source_path,
                                                const std::filesystem::path& target_path,
                                                const std::string& asset_text) {
        // Hexadecimal text takes two characters per byte, so a SHA3-224 digest of 28 bytes is a
        // name of 56 characters. A name of another length is treated as an ordinary one without
        // trying to parse it.
        const auto named_digest = source_name.size() == 2 * HexDigest::DIGEST_SIZE ? HexDigest::try_parse(source_name)
                                                                                   : std::nullopt;
        std::error_code error;
        // A link at the target counts as an installed file too, even when it points nowhere.
        const bool replaces_a_file = std::filesystem::exists(std::filesystem::symlink_status(target_path, error));
        // A new file whose asset has an ordinary name has no digest to be held against. The asset
        // is only opened, to find out early whether it is available.
        if (!named_digest && !replaces_a_file) {
            std::string open_error;
            if (!RegularFileReader::try_open(source_path, open_error, std::numeric_limits<std::uint64_t>::max())) {
                throw PerformUpdateError(asset_text + " is unavailable: " + open_error);
            }
            return std::nullopt;
        }
        Sha3_224Hasher hasher;
        if (const auto read_error =
                try_read_in_blocks(source_path, [&](std::string_view data) { hasher.update(data); })) {
            throw PerformUpdateError(asset_text + " is unavailable: " + *read_error);
        }
        const HexDigest actual = hasher.finish();
        // An ordinary name gets here only if the target exists, and then it fails whatever the
        // content is. A name that is a digest must match the content, whether the target exists or
        // not.
        if (!named_digest || *named_digest != actual) {
            throw PerformUpdateError(asset_text + " integrity failure: Actual " + in_quotes(actual.text()));
        }
        // Handing the digest back makes emplace_files hash the data again while copying it.
        return actual;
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
                // `fail` always throws, so the attributes below are not touched for a link.
                fail("refusing to follow a symbolic link");
            }
            std::vector<std::string> list_of_changes;
            try {
                list_of_changes = set_file_attributes(
                    path, FileAttributeFlags{.is_executable = entry->is_executable(), .is_readonly = entry->is_readonly()});
            } catch (const std::filesystem::filesystem_error& filesystem_error) {
                fail(filesystem_error.code().message());
            }
            // A file whose attributes were already right is not reported.
            if (list_of_changes.empty()) continue;
            std::string changes;
            for (const auto& change : list_of_changes) {
                if (!changes.empty()) changes += ",";
                changes += change;
            }
            normal_.writeln("  Changed " + in_quotes(path_text(entry->filename())) + " to " + changes);
        }
    }

    // The program the restart runs must stay runnable by whoever may read it, even when the
    // release forgot to mark it executable.
    void make_launchable(const std::filesystem::path& launch_filename) {
        const std::filesystem::path path = joined(launch_filename);
        std::error_code error;
        const auto status = std::filesystem::symlink_status(path, error);
        // A missing file, a link or a directory is left alone without an error. A failed status
        // query also ends here, since it does not give a regular file.
        if (!std::filesystem::is_regular_file(status)) return;
        const std::filesystem::perms mode = status.permissions();
        // The owner gets the execute bit even without the read bit; group and others get it only
        // where they may read. Mode 0640 becomes 0750, and 0644 becomes 0755.
        std::filesystem::perms wanted = mode | std::filesystem::perms::owner_exec;
        for (const auto& [read, execute] : READ_AND_EXECUTE) {
            if ((mode & read) != std::filesystem::perms::none) wanted |= execute;
        }
        // Without this the mode would be written, and the message printed, on every update.
        if (wanted == mode) return;
        // Replacing the whole mode is fine because `wanted` started from the current one, so no
        // bit that was set gets lost.
        std::filesystem::permissions(path, wanted, std::filesystem::perm_options::replace, error);
        if (error) {
            throw PerformUpdateError("Failed to make launch file " + in_quotes(path.string()) +
                                     " executable: " + error.message());
        }
        normal_.writeln("  Made launch file " + in_quotes(path_text(launch_filename)) + " executable");
    }

    const IUpdateSequence& sequence_;
    SequenceCheckResult check_;
    std::filesystem::path root_directory_;
    TempDirectory temp_directory_;
    IPrinter& normal_;
    IPrinter& warning_;
};

// Starts with a space so that it can be appended directly to the words before it.
std::string in_temp_directory_text(const std::filesystem::path& temp_directory) {
    return " in " + in_quotes(temp_directory.string());
}

// The directory's journal, if any, rolled back and ended; the caller holds the directory's lock.
bool roll_back_journal(const std::filesystem::path& temp_directory, IPrinter& normal_printer) {
    try {
        const auto journal = UpdateJournal::try_load(TempDirectory(temp_directory));
        // No journal means that no update was left unfinished, which the caller learns from the
        // false.
        if (!journal) return false;
        normal_printer.writeln("Rolling back the interrupted update" + in_temp_directory_text(temp_directory));
        journal->roll_back(normal_printer);
        // Discarding must follow the rollback: if the process is killed in between, the journal is
        // still there and the next run rolls back again.
        journal->discard();
        return true;
    } catch (const UpdateJournalError& error) {
        // A rollback that throws skips the discard above, so the journal is not given up and a
        // later run can try again.
        throw PerformUpdateError("Failed to roll back the interrupted update" + in_temp_directory_text(temp_directory),
                                 Restoration::FAILED, error.what());
    }
}

}  // namespace

InterruptedUpdate roll_back_interrupted_update(const std::filesystem::path& temp_directory, IPrinter& normal_printer) {
    // The lambda lets the lock be const and still translates a locking error into
    // PerformUpdateError.
    const auto lock = [&] {
        try {
            return DirectoryLock::try_acquire(temp_directory);
        } catch (const std::system_error& error) {
            throw PerformUpdateError(
                "Failed to roll back the interrupted update" + in_temp_directory_text(temp_directory),
                Restoration::FAILED, error.code().message());
        }
    }();
    // An empty lock means that another process holds the directory. Its journal belongs to a
    // running update, so it must not be rolled back from here.
    if (!lock) return InterruptedUpdate::IN_PROGRESS;
    // The lock lives until the function returns, so it covers the whole rollback.
    return roll_back_journal(temp_directory, normal_printer) ? InterruptedUpdate::ROLLED_BACK : InterruptedUpdate::NONE;
}

void perform_update(const IUpdateSequence& update_sequence, IPrinter& normal_printer, IPrinter& warning_printer) {
    const std::filesystem::path& temp_path = update_sequence.temp_directory();
    // Held until the end, so that no other process rolls back this update while it runs.
    const auto lock = [&] {
        try {
            return DirectoryLock::try_acquire(temp_path);
        } catch (const std::system_error& error) {
            throw PerformUpdateError("Failed to lock the temporary directory " + in_quotes(temp_path.string()) +
                                     ": " + error.code().message());
        }
    }();
    if (!lock) {
        throw PerformUpdateError("The update" + in_temp_directory_text(temp_path) +
                                 " is being performed by another process");
    }
    // Comes before the check and the recording, so that both deal with the restored files.
    // Otherwise the new journal would take the half done state for the original one.
    roll_back_journal(temp_path, normal_printer);
    SequenceCheckResult check = check_update_sequence(update_sequence);
    const TempDirectory temp_directory(temp_path);
    // Declared outside the try block because the journal is needed until the end, while a failure
    // to record it has to be caught separately.
    std::optional<UpdateJournal> journal;
    try {
        journal.emplace(UpdateJournal::record(update_sequence.root_directory(), temp_directory,
                                              check.list_of_touched_files));
    } catch (const UpdateJournalError& error) {
        // No file of the application has been changed by this update yet, so there is nothing to
        // restore and no Restoration is passed.
        throw PerformUpdateError(error.what());
    }
    // Kept outside the try block so that the rollback can start after the exception has been
    // handled, and both throws below can still report what went wrong first.
    std::string failure;
    try {
        // The check result is moved away here, so it must not be used afterwards; the journal took
        // its list of touched files earlier.
        UpdatePerformer(update_sequence, std::move(check), normal_printer, warning_printer).run();
        // Inside the try block on purpose: the update counts as done only when its journal is
        // gone. If discarding fails with an exception caught below, the files are rolled back as
        // well.
        journal->discard();
        return;
    } catch (const PerformUpdateError& error) {
        failure = error.what();
    } catch (const std::exception& error) {
        // Other errors, such as std::bad_alloc, must lead to the rollback too, or they would leave
        // the files half changed.
        failure = error.what();
    }
    try {
        journal->roll_back(normal_printer);
        journal->discard();
    } catch (const UpdateJournalError& error) {
        // The first failure stays the main message and the rollback's own error goes along as the
        // detail. If the rollback itself threw, the journal has not been discarded, and the next
        // run starts by trying it again.
        throw PerformUpdateError(failure, Restoration::FAILED, error.what());
    }
    // Reached only when the rollback and the discard both succeeded, so there is no further detail
    // to give. The caller still gets an exception, since the update did not take place.
    throw PerformUpdateError(failure, Restoration::RESTORED, "");
}

}  // namespace torvix
