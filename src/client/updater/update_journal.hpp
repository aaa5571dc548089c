#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/updater/temp_directory.hpp"
#include "common/output/print/printer.hpp"
#include "common/util/torvix_error.hpp"

namespace torvix {

class UpdateJournalError : public TorvixError {
public:
    using TorvixError::TorvixError;
};

// How the files an update is about to change were before it, kept in the update's temporary
// directory: a link to (or copy of) each file, its mode, the target of each symbolic link, which
// names were free and which of their directories existed. While the journal file exists, the
// installation may be half updated; rolling back puts every file back.
class UpdateJournal {
public:
    // The journal's name in the temporary directory (stored with the directory's prefix).
    static constexpr std::string_view JOURNAL_FILENAME = "perform_journal.json";

    // Saves the files' present state, then writes the journal durably. Throws UpdateJournalError.
    static UpdateJournal record(const std::filesystem::path& root_directory, const TempDirectory& temp_directory,
                                const std::vector<std::filesystem::path>& list_of_filenames);
    // The journal an interrupted update left in the directory, or nothing when there is none.
    // Throws UpdateJournalError when it can't be read.
    static std::optional<UpdateJournal> try_load(const TempDirectory& temp_directory);

    // Puts every file back as it was, printing a line for each one it changes; it may be
    // repeated. Throws UpdateJournalError naming the first file it could not restore, after
    // restoring all the others.
    void roll_back(IPrinter& printer) const;
    // Ends the journal (the update is complete or undone) and removes the saved files.
    // Throws UpdateJournalError when the journal stays.
    void discard() const;

private:
    enum class FileState { ABSENT, FILE, LINK };

    struct FileRecord {
        std::filesystem::path filename;
        FileState state = FileState::ABSENT;
        std::string copy_name;  // FILE: its name in the temporary directory, without the prefix
        std::filesystem::perms mode = std::filesystem::perms::none;  // FILE
        std::filesystem::path link_target;                           // LINK
    };

    struct DirectoryRecord {
        std::filesystem::path name;
        bool existed = false;
        std::filesystem::perms mode = std::filesystem::perms::none;
    };

    UpdateJournal(std::filesystem::path root_directory, TempDirectory temp_directory)
        : root_directory_(std::move(root_directory)), temp_directory_(std::move(temp_directory)) {}

    [[nodiscard]] std::filesystem::path joined(const std::filesystem::path& filename) const;
    [[nodiscard]] std::string to_text() const;
    using LineReporter = std::function<void(const std::string&)>;
    void restore_file(const FileRecord& record, const LineReporter& report) const;

    std::filesystem::path root_directory_;
    TempDirectory temp_directory_;
    std::vector<FileRecord> list_of_files_;
    std::vector<DirectoryRecord> list_of_directories_;
};

}  // namespace torvix
