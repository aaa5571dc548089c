/*
 * Implements the update steps that run before the application opens. Purging deletes directories
 * named by the caller after checking them, rolling back looks through the working directory for
 * update folders and undoes or removes what it finds, and performing an update reads a sequence
 * file, replaces files and prepares a restart. Errors thrown by the updater become messages on the
 * display and a false or failed result, except that a roll-back which fails only warns. The steps
 * keep no state between calls; what they know comes from the folders on disk.
 */
#include "client/startup/startup_update_steps.hpp"

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <system_error>

#include "client/updater/perform_update.hpp"
#include "client/updater/prepare_update.hpp"
#include "client/updater/restart_actions.hpp"
#include "client/updater/temp_directory.hpp"
#include "client/updater/update_sequence_schema.hpp"
#include "client/view/progress_display.hpp"
#include "common/util/file_io.hpp"
#include "common/util/json_text.hpp"
#include "common/util/quote.hpp"

namespace torvix {

namespace {

StartupResult failed_result() {
    return StartupResult{.exit_code = 1, .run_main_application = false, .shutdown_action = nullptr};
}

// The line after a failed update that says what became of the files it had changed.
void report_restoration(const PerformUpdateError& error, IProgressDisplay& progress_display) {
    // Only a failed restoration is shown as fatal, because the user then has to act; the other two
    // outcomes are plain lines.
    switch (error.restoration()) {
        case Restoration::NOT_NEEDED:
            progress_display.normal_printer().writeln("No file was changed");
            return;
        case Restoration::RESTORED:
            progress_display.normal_printer().writeln("The files the update had changed were restored as they were");
            return;
        case Restoration::FAILED:
            progress_display.print_fatal_and_prompt_on_exit(
                "Restoring the files the update had changed failed: " + error.restoration_detail() +
                "; the backup archive in the backup directory holds them as they were");
            return;
    }
}

// An update's directory without a journal, as a killed preparation leaves it, goes once it is
// this old; a younger one may belong to an update that is about to restart into its copy.
constexpr auto LEFTOVER_MINIMUM_AGE = std::chrono::minutes(10);

// Gives a directory one spelling, so that two paths can be compared with ==. An empty path, which
// is the parent of a bare file name, stands for the working directory.
std::filesystem::path normal_absolute(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path.empty() ? "." : path, error).lexically_normal();
    // Normalising keeps a trailing separator: "/app/x/" has no file name, and its parent path is
    // "/app/x". A bare root has no relative part and is left alone.
    if (!absolute.has_filename() && absolute.has_relative_path()) absolute = absolute.parent_path();
    return absolute;
}

// The updates' temporary directories in the working directory (the application's), sorted.
std::vector<std::filesystem::path> update_temp_directories() {
    std::error_code error;
    std::vector<std::filesystem::path> list_of_directories;
    // If the working directory cannot be opened, the iterator starts at its end and the list stays
    // empty.
    for (const auto& entry : std::filesystem::directory_iterator(".", error)) {
        const std::string name = entry.path().filename().string();
        std::error_code status_error;
        // The status is that of the entry itself, so a link to a directory does not count and its
        // target is never taken for an update folder.
        if (name.starts_with(TempDirectoryCreator::DIRECTORY_PREFIX) &&
            std::filesystem::is_directory(entry.symlink_status(status_error))) {
            list_of_directories.push_back(normal_absolute(entry.path()));
        }
    }
    // Directory iteration has no defined order; sorting makes messages and clean-up come in the
    // same order on every start.
    std::sort(list_of_directories.begin(), list_of_directories.end());
    return list_of_directories;
}

// When the time cannot be read the answer is false, so a folder of unknown age is kept. A time in
// the future gives a negative age and is also kept.
bool is_older_than(const std::filesystem::path& directory, std::chrono::seconds age) {
    std::error_code error;
    const auto changed = std::filesystem::last_write_time(directory, error);
    return !error && std::filesystem::file_time_type::clock::now() - changed >= age;
}

// What the user is told of an update whose changes could not be undone: where it is, where the
// files as they were are kept, and what to do.
std::string unrecoverable_update_text(const std::filesystem::path& directory, const PerformUpdateError& error) {
    // The note in the update folder holds the name of the backup archive. If it is missing or
    // empty, the text points to the newest archive instead.
    const std::optional<std::string> archive =
        try_read_file(TempDirectory(directory).path_of(BACKUP_ARCHIVE_NOTE_FILENAME));
    const std::string archive_text =
        archive && !archive->empty() ? "the backup archive " + in_quotes(*archive)
                                     : "the newest backup archive in the backup directory";
    std::string detail = error.restoration_detail();
    return std::string(error.what()) + (detail.empty() ? "" : ": " + detail) +
           ". Some files of the application may be those of the new release. " + "Restore them from " +
           archive_text + " (or install the application again), then delete the folder " +
           in_quotes(directory.string()) + ".";
}

// Removes an update's directory that is no longer of use, saying so; one that can't be removed
// costs a warning line.
void remove_leftover(const std::filesystem::path& directory, IProgressDisplay& progress_display) {
    // The success line comes after destroy, so it is printed only when nothing was thrown.
    try {
        TempDirectory(directory).destroy();
        progress_display.normal_printer().writeln("Removed the leftover update folder " + in_quotes(directory.string()));
    } catch (const TempDirectoryError& error) {
        progress_display.warning_printer().writeln("Couldn't remove the leftover update folder " +
                                                   in_quotes(directory.string()) + ": " + error.what());
    }
}

// Cleans up after an update and performs prepared ones: the second and third processes of
// an update's hand-over.
class UpdaterStartupSteps final : public IStartupUpdateSteps {
public:
    // Stops at the first directory that cannot be purged and leaves the rest untouched; start-up
    // then ends with exit code 1.
    bool purge_temp_directories(const std::vector<std::filesystem::path>& list_of_directories,
                                IProgressDisplay& progress_display) override {
        if (list_of_directories.empty()) return true;
        progress_display.set_activity_category("Update");
        for (const auto& directory : list_of_directories) {
            progress_display.set_activity_text("Cleaning up");
            progress_display.normal_printer().writeln("Purge temporary directory " + in_quotes(directory.string()));
            // The application directory is the working directory.
            std::error_code error;
            const std::filesystem::path application_directory = std::filesystem::current_path(error);
            // Holds the reason for not purging, either from this check or from a failed deletion
            // below. The check comes first so that a refused path is never touched, and without a
            // known application directory nothing is deleted.
            std::optional<std::string> refusal =
                error ? std::optional<std::string>("Cannot find the application directory: " + error.message())
                      : why_not_update_temp_directory(directory, application_directory);
            if (!refusal) {
                try {
                    // As checked: "x/." names x itself, and the directory goes as well.
                    std::filesystem::path normal = directory.lexically_normal();
                    // The normal form of "x/." is "x/", which has no file name; its parent path is
                    // "x".
                    if (!normal.has_filename()) normal = normal.parent_path();
                    TempDirectory(normal).destroy();
                } catch (const TempDirectoryError& failure) {
                    refusal = failure.what();
                }
            }
            if (refusal) {
                progress_display.print_warning_and_prompt_on_exit("Couldn't purge directory " +
                                                                  in_quotes(directory.string()) + ": " + *refusal);
                return false;
            }
        }
        return true;
    }

    // Deals with the folders one at a time. Only an update in progress ends the loop early; a
    // failed roll-back moves on to the next folder.
    bool roll_back_interrupted_updates(IProgressDisplay& progress_display,
                                       const std::optional<std::filesystem::path>& directory_in_use) override {
        for (const auto& directory : update_temp_directories()) {
            // The folder of the update about to be performed would otherwise look like a leftover.
            // Both sides have been through normal_absolute, so a relative and an absolute spelling
            // match.
            if (directory_in_use && directory == normal_absolute(*directory_in_use)) continue;
            InterruptedUpdate outcome = InterruptedUpdate::NONE;
            try {
                outcome = roll_back_interrupted_update(directory, progress_display.normal_printer());
            } catch (const PerformUpdateError& roll_back_error) {
                // The application still opens: a start that can only fail helps nobody, and the
                // user is told how to put things right.
                progress_display.print_warning_and_prompt_on_exit(unrecoverable_update_text(directory, roll_back_error));
                // The folder is kept, so the next start finds it and tries again unless the user
                // has deleted it as the message says.
                continue;
            }
            switch (outcome) {
                case InterruptedUpdate::NONE:
                    // A younger folder is left without a message; a later start removes it once it
                    // is old enough.
                    if (is_older_than(directory, LEFTOVER_MINIMUM_AGE)) remove_leftover(directory, progress_display);
                    break;
                case InterruptedUpdate::ROLLED_BACK:
                    progress_display.print_warning_and_prompt_on_exit(
                        "An update was interrupted; the files it had changed were restored as they were before it");
                    // No age check is needed here: the roll-back has just shown that this update
                    // was cut short.
                    remove_leftover(directory, progress_display);
                    break;
                case InterruptedUpdate::IN_PROGRESS:
                    // Its files are changing: this start must not use them.
                    progress_display.print_fatal_and_prompt_on_exit(
                        "An update is being performed in " + in_quotes(directory.string()) +
                        "; start the application again when it has finished");
                    // Folders later in the list are not looked at, and start-up ends with a failed
                    // result.
                    return false;
            }
        }
        return true;
    }

    // Loads the sequence in two stages, JSON and then schema, before any file is replaced, so a
    // damaged sequence file leaves the application as it was. This process never opens the main
    // application itself, whether the update succeeds or not.
    StartupResult perform_update(const std::filesystem::path& sequence_filepath,
                                 IProgressDisplay& progress_display) override {
        progress_display.set_action_text("Updating");
        progress_display.set_activity_category("Upgrade");
        progress_display.set_activity_text("Load schema");
        const std::string file_text = in_quotes(sequence_filepath.string());

        // Filled by whichever of reading and parsing fails; parsing is skipped when there is no
        // content.
        std::string error;
        const auto content = try_read_file(sequence_filepath, &error);
        const auto document = content ? try_parse_json(*content, &error) : std::nullopt;
        if (!document) {
            progress_display.print_fatal_and_prompt_on_exit("Loading " + file_text + " failed: " + error);
            return failed_result();
        }
        UpdateSequenceSchema sequence;
        try {
            sequence.load(*document);
        } catch (const SchemaLoadError& load_error) {
            progress_display.print_fatal_and_prompt_on_exit("Parsing " + file_text + " failed: " + load_error.what());
            return failed_result();
        }

        progress_display.set_activity_text("Replace files");
        // Marks the start of the replacement. A failure returns before 100 is set, so the bar
        // stays at half.
        progress_display.set_progress_percentage(50);
        try {
            // The qualifier is needed: inside this member function the plain name would find the
            // member itself rather than the free function.
            torvix::perform_update(sequence, progress_display.normal_printer(), progress_display.error_printer());
        } catch (const PerformUpdateError& perform_error) {
            progress_display.print_fatal_and_prompt_on_exit(std::string("Failed to perform update: ") +
                                                            perform_error.what());
            // Comes after the failure message, so the user reads first what went wrong and then
            // what state the files are in.
            report_restoration(perform_error, progress_display);
            return failed_result();
        }
        progress_display.set_activity_text("Done");
        progress_display.set_progress_percentage(100);

        // Stays null when the sequence names no program to launch. The update still counts as
        // successful with exit code 0, and the user only gets a warning.
        std::unique_ptr<IShutdownAction> action;
        if (const auto launch_filename = sequence.launch_filename()) {
            // The launch name is joined to the root directory of the sequence. The temporary
            // directory travels with the action because it is not deleted here.
            action = std::make_unique<RestartToCompleteUpdateAction>(RestartToCompleteUpdateAction::Values{
                .application_filepath = sequence.root_directory() / *launch_filename,
                .temp_directory = sequence.temp_directory()});
        } else {
            progress_display.print_warning_and_prompt_on_exit("There is no known new application that can be started");
        }
        return StartupResult{.exit_code = 0, .run_main_application = false, .shutdown_action = std::move(action)};
    }
};

}  // namespace

// Created on the first call and kept until the program ends, so the pointer that
// StartupEnvironment takes from it by default stays valid.
IStartupUpdateSteps& default_startup_update_steps() {
    static UpdaterStartupSteps steps;
    return steps;
}

}  // namespace torvix
