/*
 * Saves the state of files before an update changes them, so that an interrupted or failed update
 * can be undone. Recording makes the links or copies first and writes the journal last, so a newly
 * written journal names saved files that were already made. Loading rebuilds the same object from
 * that text after checking its root and its file, copy and directory names. Rolling back compares
 * the disk with the records and changes back what differs, leaving the journal and copies in place
 * so that it can run again; discarding ends that possibility.
 */
#include "client/updater/update_journal.hpp"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <set>
#include <system_error>
#include <vector>

#include "client/updater/contained_path.hpp"
#include "common/system/file_system.hpp"
#include "common/util/file_io.hpp"
#include "common/util/json_text.hpp"
#include "common/util/quote.hpp"

namespace torvix {
namespace {

// Written by to_text and compared for equality in try_load, so a journal with another number is
// refused instead of being read under the wrong rules.
constexpr std::int64_t JOURNAL_FORMAT = 1;
// The file's index in the list follows this, and path_of adds the directory's own prefix: the copy
// for index 3 is stored as "tvxu-rollback-3". try_load refuses copy names that start otherwise.
constexpr std::string_view COPY_PREFIX = "rollback-";

// The directory's entries reach the disk, so that the journal and the copies beside it
// survive a crash that follows.
void sync_directory_or_throw(const std::filesystem::path& directory) {
    std::error_code error;
    if (!sync_directory(directory, error)) throw std::system_error(error, "fsync " + directory.string());
}

// Makes `path` the saved file again, in one rename: a link to the saved copy where the file
// system allows it, a copy otherwise.
void put_copy_in_place(const std::filesystem::path& copy, const std::filesystem::path& path,
                       std::filesystem::perms mode) {
    // The temporary lies beside the target, so the final rename stays in one directory. Appending
    // with += extends the last component: "bin/app" becomes "bin/app.tmp-", not a new level.
    std::filesystem::path stem = path;
    stem += ".tmp-";
    std::filesystem::path temp_path;
    std::error_code error;
    if (!NativeFile::create_unique(stem, "", temp_path, error)) {
        throw std::system_error(error, "create " + stem.string() + "XXXXXX");
    }
    try {
        // The file was created only to claim a unique name. A hard link can't be made over an
        // existing name, so it has to go first.
        std::filesystem::remove(temp_path);
        std::error_code link_error;
        std::filesystem::create_hard_link(copy, temp_path, link_error);
        if (link_error) std::filesystem::copy_file(copy, temp_path, std::filesystem::copy_options::overwrite_existing);
        // The mode is set before the rename, so the file never appears under its real name with
        // other permissions.
        std::filesystem::permissions(temp_path, mode, std::filesystem::perm_options::replace);
        // On POSIX, renaming between two names of one file does nothing and would leave the
        // temporary behind. restore_file returns earlier when the target already is the saved
        // copy.
        std::filesystem::rename(temp_path, path);
    } catch (const std::filesystem::filesystem_error&) {
        // A failed cleanup is ignored so that the caller gets the first error, the one that
        // explains why the file was not restored.
        std::error_code ignored;
        std::filesystem::remove(temp_path, ignored);
        throw;
    }
}

// True when both regular files hold the same bytes. The saved copy of a file is a copy, not a
// second name, where the file system has no hard links; an unchanged file then still matches it.
bool have_same_content(const std::filesystem::path& first, const std::filesystem::path& second) {
    std::error_code error;
    // Different sizes settle the matter without reading. A file that can't be measured or opened
    // counts as different, which makes restore_file put the saved copy back.
    const auto first_size = std::filesystem::file_size(first, error);
    if (error) return false;
    const auto second_size = std::filesystem::file_size(second, error);
    if (error || first_size != second_size) return false;
    std::ifstream first_stream(first, std::ios::binary);
    std::ifstream second_stream(second, std::ios::binary);
    if (!first_stream || !second_stream) return false;
    constexpr std::size_t CHUNK = 64 * 1024;
    std::vector<char> first_chunk(CHUNK);
    std::vector<char> second_chunk(CHUNK);
    // A file of 100000 bytes takes reads of 65536 and 34464, the second one ending the loop. One
    // of exactly 65536 needs another read, of 0 bytes, before the end is seen.
    while (first_stream && second_stream) {
        first_stream.read(first_chunk.data(), CHUNK);
        second_stream.read(second_chunk.data(), CHUNK);
        if (first_stream.gcount() != second_stream.gcount()) return false;
        if (!std::equal(first_chunk.begin(), first_chunk.begin() + first_stream.gcount(), second_chunk.begin())) {
            return false;
        }
    }
    // The loop also stops on a read error; only reaching the end of both files proves them equal.
    return first_stream.eof() && second_stream.eof();
}

// Absolute and lexically normal, without a trailing separator.
std::filesystem::path normal_absolute(const std::filesystem::path& path) {
    std::filesystem::path normal = std::filesystem::absolute(path.empty() ? "." : path).lexically_normal();
    // Normalizing "/opt/app/." leaves "/opt/app/", which has no file name; its parent path is
    // "/opt/app". The root "/" has no relative part and stays as it is.
    if (!normal.has_filename() && normal.has_relative_path()) normal = normal.parent_path();
    return normal;
}

}  // namespace

std::filesystem::path UpdateJournal::joined(const std::filesystem::path& filename) const {
    return root_directory_.empty() ? filename : root_directory_ / filename;
}

// A failure while saving a file throws before the journal is written; copies made up to then stay
// in the temporary directory.
UpdateJournal UpdateJournal::record(const std::filesystem::path& root_directory, const TempDirectory& temp_directory,
                                    const std::vector<std::filesystem::path>& list_of_filenames) {
    UpdateJournal journal(root_directory, temp_directory);
    std::set<std::filesystem::path> recorded_directories;
    for (std::size_t index = 0; index < list_of_filenames.size(); ++index) {
        const std::filesystem::path& filename = list_of_filenames[index];
        const std::filesystem::path path = journal.joined(filename);
        const auto fail = [&](const std::string& detail) {
            throw UpdateJournalError("Failed to save the present state of " + in_quotes(path.string()) + ": " + detail);
        };

        std::filesystem::path directory;
        for (const auto& component : filename.parent_path()) {
            directory /= component;
            // For "a/b/c.txt" this visits "a", then "a/b", and skips those already met through
            // another file. Parents therefore precede their children in the list, an order that
            // roll_back depends on in both directions.
            if (!recorded_directories.insert(directory).second) continue;
            std::error_code error;
            const auto status = std::filesystem::status(journal.joined(directory), error);
            journal.list_of_directories_.push_back(DirectoryRecord{
                .name = directory, .existed = std::filesystem::exists(status), .mode = status.permissions()});
        }

        std::error_code error;
        // The name itself is examined, not what it leads to, so a symbolic link is saved as a link
        // even when its target is missing.
        const auto status = std::filesystem::symlink_status(path, error);
        FileRecord record;
        record.filename = filename;
        if (std::filesystem::is_symlink(status)) {
            record.state = FileState::LINK;
            record.link_target = std::filesystem::read_symlink(path, error);
            if (error) fail(error.message());
        } else if (std::filesystem::is_regular_file(status)) {
            record.state = FileState::FILE;
            record.mode = status.permissions();
            record.copy_name = std::string(COPY_PREFIX) + std::to_string(index);
            const std::filesystem::path copy = temp_directory.path_of(record.copy_name);
            // A copy left under this name by an earlier attempt would make the hard link fail.
            std::filesystem::remove(copy, error);
            // A second name for the same file costs nothing; the update only ever replaces
            // files by renames, so the saved one keeps its content.
            error.clear();
            std::filesystem::create_hard_link(path, copy, error);
            if (error) {
                error.clear();
                std::filesystem::copy_file(path, copy, std::filesystem::copy_options::overwrite_existing, error);
                if (error) fail(error.message());
            }
        } else if (std::filesystem::exists(status)) {
            fail("it is not a regular file or a link");
        } else if (error && error != std::errc::no_such_file_or_directory) {
            fail(error.message());
        }
        journal.list_of_files_.push_back(std::move(record));
    }
    try {
        // This must follow the loop: a journal written earlier could survive a crash and name
        // copies that were not yet made.
        write_file_atomically(temp_directory.path_of(JOURNAL_FILENAME), journal.to_text());
        sync_directory_or_throw(temp_directory.path());
    } catch (const std::system_error& error) {
        throw UpdateJournalError("Failed to write the update journal " +
                                 in_quotes(temp_directory.path_of(JOURNAL_FILENAME).string()) + ": " +
                                 error.code().message());
    } catch (const JsonEncodeError& error) {
        throw UpdateJournalError(std::string("Failed to write the update journal: ") + error.what());
    }
    return journal;
}

std::string UpdateJournal::to_text() const {
    OrderedJson files = OrderedJson::array();
    for (const FileRecord& record : list_of_files_) {
        // An absent file carries only these two fields. The field names and state words here must
        // match those try_load asks for, since it treats a missing field as an unreadable journal.
        OrderedJson entry{{"filename", record.filename.string()}, {"state", "absent"}};
        if (record.state == FileState::FILE) {
            entry["state"] = "file";
            entry["copy"] = record.copy_name;
            // The mode is stored as a decimal number: rwxr-xr-x, octal 755, appears as 493.
            entry["mode"] = static_cast<unsigned>(record.mode);
        } else if (record.state == FileState::LINK) {
            entry["state"] = "link";
            entry["target"] = record.link_target.string();
        }
        files.push_back(std::move(entry));
    }
    OrderedJson directories = OrderedJson::array();
    for (const DirectoryRecord& record : list_of_directories_) {
        directories.push_back(OrderedJson{
            {"name", record.name.string()}, {"existed", record.existed}, {"mode", static_cast<unsigned>(record.mode)}});
    }
    // The root is written as it was given. try_load resolves a relative one against the working
    // directory of the process that reads it.
    return to_indented_sorted_json(OrderedJson{{"format", JOURNAL_FORMAT},
                                               {"rootDirectory", root_directory_.string()},
                                               {"files", files},
                                               {"directories", directories}});
}

std::optional<UpdateJournal> UpdateJournal::try_load(const TempDirectory& temp_directory) {
    const std::filesystem::path path = temp_directory.path_of(JOURNAL_FILENAME);
    std::error_code status_error;
    // The link itself is looked at, so a dangling link under the journal's name is not mistaken
    // for the absence of a journal.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, status_error))) return std::nullopt;
    const auto fail = [&](const std::string& detail) -> UpdateJournalError {
        return UpdateJournalError("Update journal " + in_quotes(path.string()) + " can't be read: " + detail);
    };
    std::string error;
    const auto content = try_read_file(path, &error);
    const auto document = content ? try_parse_json(*content, &error) : std::nullopt;
    if (!document) throw fail(error);
    // A missing field or a wrong type throws a JSON exception, which the handler below turns into
    // an UpdateJournalError. Those thrown through fail are of another type and pass it unchanged.
    try {
        if (document->at("format").get<std::int64_t>() != JOURNAL_FORMAT) throw fail("unknown format");
        // A journal only ever speaks for the installation it lies in: a journal planted in an
        // update's folder must not reach files anywhere else.
        const std::filesystem::path installation = normal_absolute(temp_directory.path()).parent_path();
        const std::filesystem::path recorded_root = document->at("rootDirectory").get<std::string>();
        if (normal_absolute(recorded_root) != installation) {
            throw fail("it names the folder " + in_quotes(recorded_root.string()) + ", not its installation " +
                       in_quotes(installation.string()));
        }
        // The absolute installation path replaces the recorded text, so the file names are joined
        // to a root that no longer depends on the working directory.
        UpdateJournal journal(installation, temp_directory);
        for (const auto& entry : document->at("files")) {
            FileRecord record;
            record.filename = entry.at("filename").get<std::string>();
            if (!try_join_inside(journal.root_directory_, record.filename)) {
                throw fail("the file " + in_quotes(refused_name_text(record.filename)) + " is outside its directory");
            }
            const auto state = entry.at("state").get<std::string>();
            if (state == "file") {
                record.state = FileState::FILE;
                record.copy_name = entry.at("copy").get<std::string>();
                // Without a slash the name stays directly in the temporary directory: "rollback-3"
                // is accepted, "rollback-/../x" is refused.
                if (!record.copy_name.starts_with(COPY_PREFIX) || record.copy_name.find('/') != std::string::npos) {
                    throw fail("the copy " + in_quotes(record.copy_name) + " is not one of its own");
                }
                // Bits outside the permission mask are dropped, as the number comes from a file
                // and may hold anything.
                record.mode = static_cast<std::filesystem::perms>(entry.at("mode").get<unsigned>()) &
                              std::filesystem::perms::mask;
            } else if (state == "link") {
                record.state = FileState::LINK;
                record.link_target = entry.at("target").get<std::string>();
            } else if (state != "absent") {
                throw fail("unknown state " + in_quotes(state));
            }
            journal.list_of_files_.push_back(std::move(record));
        }
        for (const auto& entry : document->at("directories")) {
            DirectoryRecord record{.name = entry.at("name").get<std::string>(),
                                   .existed = entry.at("existed").get<bool>(),
                                   .mode = static_cast<std::filesystem::perms>(entry.at("mode").get<unsigned>()) &
                                           std::filesystem::perms::mask};
            if (!is_lexically_contained(record.name)) {
                throw fail("the directory " + in_quotes(refused_name_text(record.name)) + " is outside its directory");
            }
            journal.list_of_directories_.push_back(std::move(record));
        }
        return journal;
    } catch (const nlohmann::json::exception& json_error) {
        throw fail(json_error.what());
    }
}

// Brings one name back to its recorded state and reports only when it is about to change
// something. The throwing filesystem calls here are meant to reach roll_back, which collects their
// errors.
void UpdateJournal::restore_file(const FileRecord& record, const LineReporter& report) const {
    const std::filesystem::path path = joined(record.filename);
    std::error_code error;
    const auto status = std::filesystem::symlink_status(path, error);
    const bool is_present = std::filesystem::exists(status);
    const bool is_removable = std::filesystem::is_regular_file(status) || std::filesystem::is_symlink(status);
    const auto remove_present = [&] {
        if (is_removable) std::filesystem::remove(path);
    };
    switch (record.state) {
        case FileState::ABSENT:
            // Returns both when nothing is there and when something other than a file or link is,
            // such as a directory, which is left alone.
            if (!is_removable) return;
            report("  Removing " + in_quotes(path.string()));
            remove_present();
            return;
        case FileState::LINK:
            // The targets are compared as paths, not by the files they lead to, so a link
            // retargeted to an equal file is still restored.
            if (std::filesystem::is_symlink(status) &&
                std::filesystem::read_symlink(path, error) == record.link_target) {
                return;
            }
            report("  Restoring " + in_quotes(path.string()));
            // A directory in the way is not removed; creating the link then fails, and roll_back
            // records that failure.
            if (is_present) remove_present();
            std::filesystem::create_symlink(record.link_target, path);
            return;
        case FileState::FILE: {
            const std::filesystem::path copy = temp_directory_.path_of(record.copy_name);
            // Only what the update changed is put back: a file that is still the saved one, by
            // name or by content, at most gets its mode again.
            if (std::filesystem::is_regular_file(status) &&
                (std::filesystem::equivalent(path, copy, error) || have_same_content(path, copy))) {
                // With a recorded mode of 644 and a present one of 755, only the mode is set and
                // the content is not touched.
                if (status.permissions() == record.mode) return;
                report("  Restoring " + in_quotes(path.string()));
                std::filesystem::permissions(path, record.mode, std::filesystem::perm_options::replace);
                return;
            }
            report("  Restoring " + in_quotes(path.string()));
            // Reached when the file is missing, differs from the copy or has become a link. The
            // rename replaces a link itself, not its target, and fails if a directory has taken
            // the name.
            put_copy_in_place(copy, path, record.mode);
            return;
        }
    }
}

// Works in three passes: directories that existed, then files, then directories that did not
// exist. Files need their parents back first, and new directories can be empty only once the files
// in them are gone.
void UpdateJournal::roll_back(IPrinter& printer) const {
    bool is_heading_written = false;
    // The heading waits for the first reported change, so rolling back an installation that
    // already matches prints nothing.
    const LineReporter report = [&](const std::string& line) {
        if (!is_heading_written) printer.writeln("Restoring files as they were before the update");
        is_heading_written = true;
        printer.writeln(line);
    };
    std::optional<UpdateJournalError> first_failure;
    const auto attempt = [&](const std::filesystem::path& path, auto&& action) {
        try {
            action();
        } catch (const std::system_error& error) {
            // Later failures are dropped and the work goes on, so one file that can't be restored
            // doesn't keep the others from being restored.
            if (!first_failure) {
                first_failure.emplace("Failed to restore " + in_quotes(path.string()) + ": " + error.code().message());
            }
        }
    };
    // Parents first, as they were.
    for (const DirectoryRecord& record : list_of_directories_) {
        if (!record.existed) continue;
        const std::filesystem::path path = joined(record.name);
        attempt(path, [&] {
            std::error_code error;
            // Anything under the name, even a link, is left as it is, and a directory still
            // present doesn't get its mode set again.
            if (std::filesystem::exists(std::filesystem::symlink_status(path, error))) return;
            report("  Restoring " + in_quotes(path.string()));
            std::filesystem::create_directory(path);
            // The mode is set separately because the process's umask limits the one a new
            // directory gets.
            std::filesystem::permissions(path, record.mode, std::filesystem::perm_options::replace);
        });
    }
    for (const FileRecord& record : list_of_files_) {
        attempt(joined(record.filename), [&] { restore_file(record, report); });
        // A killed write leaves its temporary beside the file; the directory's lock says no
        // write of this update is still going on.
        for (const auto& leftover : find_stale_write_temporaries({joined(record.filename)}, std::chrono::seconds(0))) {
            report("  Removing " + in_quotes(leftover.string()));
            // A leftover that can't be removed doesn't count as a failure of the rollback, since
            // the recorded files don't depend on it.
            std::error_code error;
            std::filesystem::remove(leftover, error);
        }
    }
    // Directories the update made, from the deepest up, where nothing else has come to them.
    for (auto record = list_of_directories_.rbegin(); record != list_of_directories_.rend(); ++record) {
        // With "a" and "a/b" both new, the reversed list removes "a/b" first, which is what lets
        // "a" be found empty.
        if (record->existed) continue;
        const std::filesystem::path path = joined(record->name);
        std::error_code error;
        // A link to a directory is not followed here, so it is kept, as is a directory that holds
        // anything or can't be read.
        if (!std::filesystem::is_directory(std::filesystem::symlink_status(path, error)) ||
            !std::filesystem::is_empty(path, error) || error) {
            continue;
        }
        report("  Removing " + in_quotes(path.string()));
        std::filesystem::remove(path, error);
    }
    // Thrown only after the three passes are over. The journal is still on disk, so the rollback
    // can be tried again.
    if (first_failure) throw *first_failure;
}

void UpdateJournal::discard() const {
    std::error_code error;
    // The journal goes before the copies: in the other order, a crash in between would leave a
    // journal whose copies are gone. A journal already missing is not an error, so discarding
    // twice is allowed.
    std::filesystem::remove(temp_directory_.path_of(JOURNAL_FILENAME), error);
    if (error) {
        throw UpdateJournalError("Failed to remove the update journal " +
                                 in_quotes(temp_directory_.path_of(JOURNAL_FILENAME).string()) + ": " +
                                 error.message());
    }
    for (const FileRecord& record : list_of_files_) {
        // Errors are ignored here because without the journal no rollback will look for these
        // copies.
        if (record.state == FileState::FILE) std::filesystem::remove(temp_directory_.path_of(record.copy_name), error);
    }
}

}  // namespace torvix
