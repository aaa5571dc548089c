/*
 * Tests the two update steps that run at startup, purging temporary directories and performing a
 * stored update sequence, mostly through default_startup_update_steps() and once through startup()
 * itself. The fixtures lay out real files in a scratch directory; the tests then compare the files
 * left, the result and what the recording display was told. A failed purge gives a warning, while
 * a failed sequence gives a fatal line and exit code 1. Both steps rely on the 'tvxu-' prefix that
 * marks the updater's files.
 */
#include "client/startup/startup_update_steps.hpp"

#include <gtest/gtest.h>

#include "client/startup/startup.hpp"
#include "client/updater/restart_actions.hpp"
#include "client/updater/update_sequence_schema.hpp"
#include "client/updater/updater_test_support.hpp"
#include "support/recording_progress_display.hpp"

namespace torvix {
namespace {

using testing::RecordingProgressDisplay;
using updater_test::lines_of;
using updater_test::ScratchDirectory;

// Two update temporary directories holding the updater's files, in the application directory
// (the working directory).
class PurgeTempDirectoriesTest : public ::testing::Test {
protected:
    PurgeTempDirectoriesTest() {
        scratch.write("update-temp-first/tvxu-a", "a");
        scratch.write("update-temp-second/tvxu-b", "b");
    }

    ScratchDirectory scratch;
    // Initialised from scratch, so it must be declared after it. Members are destroyed in reverse
    // order, which ends the directory change while the scratch directory still exists.
    updater_test::WorkingDirectoryChange working_directory{scratch.path()};
    std::filesystem::path first = scratch / "update-temp-first";
    std::filesystem::path second = scratch / "update-temp-second";
    RecordingProgressDisplay display;
};

TEST_F(PurgeTempDirectoriesTest, PurgesEachDirectoryInOrder) {
    EXPECT_TRUE(default_startup_update_steps().purge_temp_directories({first, second}, display));
    EXPECT_FALSE(scratch.exists("update-temp-first"));
    EXPECT_FALSE(scratch.exists("update-temp-second"));
    EXPECT_EQ(lines_of(display.normal.text()),
              (std::vector<std::string>{"Purge temporary directory '" + first.string() + "'",
                                        "Purge temporary directory '" + second.string() + "'"}));
    EXPECT_EQ(display.list_of_status_changes,
              (std::vector<std::string>{"category:Update", "activity:Cleaning up", "activity:Cleaning up"}));
    EXPECT_FALSE(display.prompt_requested);
}

// "x/." and "x/" name x itself, and the whole directory goes, not only its files.
TEST_F(PurgeTempDirectoriesTest, ANameEndingInADotOrSeparatorPurgesTheDirectoryItself) {
    // filename() gives '.' for the first path and nothing for the second, so checking the last
    // component as it stands would refuse both. Being relative, they also depend on the fixture's
    // working directory.
    EXPECT_TRUE(default_startup_update_steps().purge_temp_directories(
        {std::filesystem::path("update-temp-first/."), std::filesystem::path("update-temp-second/")}, display))
        << display.warning.text();
    EXPECT_FALSE(scratch.exists("update-temp-first"));
    EXPECT_FALSE(scratch.exists("update-temp-second"));
    EXPECT_EQ(display.warning.text(), "");
}

TEST_F(PurgeTempDirectoriesTest, ForeignFileStopsThePurgeWithAWarning) {
    scratch.write("update-temp-first/notes.txt", "mine");
    // Directory listings have no fixed order, so tvxu-a is sure to survive only if the names are
    // checked before the first deletion. The second directory survives because the purge stops at
    // the first failure.
    EXPECT_FALSE(default_startup_update_steps().purge_temp_directories({first, second}, display));
    EXPECT_EQ(display.warning.text(), "Couldn't purge directory '" + first.string() + "': Refusing to delete temp file '" +
                                          first.string() + "/notes.txt' because it doesn't start with 'tvxu-'\n");
    EXPECT_TRUE(display.prompt_requested);
    EXPECT_TRUE(scratch.exists("update-temp-first/notes.txt"));
    EXPECT_TRUE(scratch.exists("update-temp-first/tvxu-a"));
    EXPECT_TRUE(scratch.exists("update-temp-second/tvxu-b"));
    EXPECT_EQ(display.fatal.text(), "");
}

TEST_F(PurgeTempDirectoriesTest, NothingToPurgeDoesNothing) {
    EXPECT_TRUE(default_startup_update_steps().purge_temp_directories({}, display));
    EXPECT_TRUE(display.list_of_status_changes.empty());
}

TEST_F(PurgeTempDirectoriesTest, StartupEndsWithCodeOneWhenAPurgeFails) {
    scratch.write("update-temp-first/notes.txt", "mine");
    // The option may be repeated, one directory each time. Parsing succeeds, so the command line
    // is returned although the purge then fails on the foreign file.
    auto [result, command_line] = startup({"--purge-temp-dir", first.string(), "--purge-temp-dir", second.string()},
                                          display);
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_FALSE(result.run_main_application);
    EXPECT_TRUE(command_line.has_value());
    EXPECT_TRUE(scratch.exists("update-temp-second/tvxu-b"));
}

// A purge request names its directory on the command line: anything but an update's temporary
// directory in the application directory is refused before a single file in it is touched.
TEST_F(PurgeTempDirectoriesTest, RefusesDirectoriesThatAreNotTheApplicationsTempDirectories) {
    // The paths break the rule in different ways: 'documents' is in the right place and holds a
    // file with the right prefix, but has the wrong name; 'elsewhere/update-temp-x' has a fitting
    // name but lies one level too deep; '/tmp' is neither.
    scratch.write("documents/tvxu-report", "mine");
    scratch.write("elsewhere/update-temp-x/tvxu-c", "c");
    for (const std::filesystem::path& directory :
         {scratch / "documents", scratch / "elsewhere/update-temp-x", std::filesystem::path("/tmp")}) {
        SCOPED_TRACE(directory.string());
        RecordingProgressDisplay refusing_display;
        EXPECT_FALSE(default_startup_update_steps().purge_temp_directories({directory}, refusing_display));
        EXPECT_EQ(refusing_display.warning.text(),
                  "Couldn't purge directory '" + directory.string() +
                      "': Not an update temp directory inside the application directory '" +
                      std::filesystem::current_path().string() + "'\n");
    }
    EXPECT_EQ(scratch.read("documents/tvxu-report"), "mine");
    EXPECT_EQ(scratch.read("elsewhere/update-temp-x/tvxu-c"), "c");
}

// An installation in "app" with an update's temporary directory "temp" and a sequence file.
class PerformUpdateStepTest : public ::testing::Test {
protected:
    // old.txt is there for the delete action. The asset is stored as 'tvxu-asset' while the
    // sequence calls it 'asset': the prefix is added when the file is looked up.
    PerformUpdateStepTest() {
        scratch.write("app/old.txt", "old");
        scratch.write("temp/tvxu-asset", "new content");
    }

    // Writes a sequence that deletes old.txt, places the asset at bin/app and makes it executable.
    // The move action stays empty, so performing must cope with an action without files. An asset
    // name without a stored file makes the emplacement fail: 'gone' is looked up as 'tvxu-gone'.
    void write_sequence(bool with_launch_file, const std::string& asset = "asset") const {
        UpdateSequenceSchema sequence;
        sequence.set_root_directory(scratch / "app");
        sequence.set_temp_directory(scratch / "temp");
        DeleteFile& deletion = sequence.add_delete_files_action(1).add_file();
        deletion.set_filename("old.txt");
        static_cast<void>(sequence.add_move_files_action(2));
        // The fixture creates no 'bin' directory in the application, so emplacing has to create
        // it.
        EmplaceFile& emplacement = sequence.add_emplace_files_action(3).add_file();
        emplacement.set_source_filename(asset);
        emplacement.set_target_filename("bin/app");
        // This must follow the emplacement, as bin/app does not exist before it.
        SetFileAttribute& attribute = sequence.add_set_files_attribute_action(4).add_file();
        attribute.set_filename("bin/app");
        attribute.set_is_executable(true);
        if (with_launch_file) sequence.set_launch_filename("bin/app");
        scratch.write("temp/tvxu-update_sequence.json", sequence.to_file_text());
    }

    StartupResult perform(const std::filesystem::path& sequence_file) {
        return default_startup_update_steps().perform_update(sequence_file, display);
    }
    [[nodiscard]] std::filesystem::path sequence_file() const { return scratch / "temp/tvxu-update_sequence.json"; }

    ScratchDirectory scratch;
    RecordingProgressDisplay display;
};

TEST_F(PerformUpdateStepTest, PerformsTheSequenceAndHandsOverToTheNewApplication) {
    write_sequence(true);
    const StartupResult result = perform(sequence_file());
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_FALSE(result.run_main_application);
    const auto* action = dynamic_cast<const RestartToCompleteUpdateAction*>(result.shutdown_action.get());
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->values().application_filepath, scratch / "app" / "bin/app");
    EXPECT_EQ(action->values().temp_directory, scratch / "temp");

    EXPECT_EQ(scratch.read("app/bin/app"), "new content");
    EXPECT_FALSE(scratch.exists("app/old.txt"));
    EXPECT_EQ(display.list_of_status_changes,
              (std::vector<std::string>{"action:Updating", "category:Upgrade", "activity:Load schema",
                                        "activity:Replace files", "activity:Done"}));
    // Four actions give just two percentages. The list is compared whole, so one more report would
    // fail here.
    EXPECT_EQ(display.list_of_percentages, (std::vector<int>{50, 100}));
    EXPECT_TRUE(updater_test::contains_in_order(lines_of(display.normal.text()),
                                                {"Removing files", "Emplacing files", "  Emplacing 'bin/app'",
                                                 "Setting file attributes", "  Changed 'bin/app' to executable"}));
    EXPECT_FALSE(display.prompt_requested);
}

TEST_F(PerformUpdateStepTest, WithoutALaunchFileItWarnsAndEndsWithCodeZero) {
    write_sequence(false);
    // The sequence is still performed in full and the new file is in place. Only the hand-over is
    // missing, so there is no shutdown action and the user is warned and prompted.
    const StartupResult result = perform(sequence_file());
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.shutdown_action, nullptr);
    EXPECT_EQ(display.warning.text(), "There is no known new application that can be started\n");
    EXPECT_TRUE(display.prompt_requested);
    EXPECT_EQ(scratch.read("app/bin/app"), "new content");
}

TEST_F(PerformUpdateStepTest, FailuresAreFatalAndEndWithCodeOne) {
    struct Case {
        std::string name;
        std::string sequence_text;  // empty: no file at all
        std::string fatal_start;
    };
    const std::string file = sequence_file().string();
    // The texts fail at different stages. 1e400 is beyond the largest double, about 1.8e308; the
    // byte 0xFF occurs in no valid UTF-8; 40000 brackets go far past the limit of 256 levels;
    // {"format": 1} is valid JSON, so it fails only when read as a sequence.
    const std::vector<Case> cases{
        {"missing file", "", "Loading '" + file + "' failed: No such file or directory"},
        {"not JSON", "{\"format\": ", "Loading '" + file + "' failed: "},
        {"not UTF-8", "{\"format\": \"\xff\"}", "Loading '" + file + "' failed: "},
        {"number out of range", "{\"format\": 1e400}",
         "Loading '" + file + "' failed: [json.exception.out_of_range.406] number overflow parsing '1e400'"},
        {"deep nesting", "{\"format\": " + std::string(40000, '[') + std::string(40000, ']') + "}",
         "Loading '" + file + "' failed: nesting deeper than 256 levels"},
        {"not a sequence", "{\"format\": 1}", "Parsing '" + file + "' failed: Key '"},
        {"asset missing", "asset missing", "Failed to perform update: Asset '" + (scratch / "temp/tvxu-gone").string() +
                                               "' for file '" + (scratch / "app/bin/app").string() + "' is unavailable: "},
    };
    for (const auto& test_case : cases) {
        SCOPED_TRACE(test_case.name);
        // Clears the previous case's file, so a case with empty text has none wherever it stands
        // in the list. With nothing to remove, remove() returns false and does not throw.
        std::filesystem::remove(sequence_file());
        // This text is a marker, not file content: it asks for a well-formed sequence whose asset
        // does not exist.
        if (test_case.sequence_text == "asset missing") {
            write_sequence(true, "gone");
        } else if (!test_case.sequence_text.empty()) {
            scratch.write("temp/tvxu-update_sequence.json", test_case.sequence_text);
        }
        display = RecordingProgressDisplay{};
        const StartupResult result = perform(sequence_file());
        EXPECT_EQ(result.exit_code, 1);
        EXPECT_FALSE(result.run_main_application);
        EXPECT_EQ(result.shutdown_action, nullptr);
        EXPECT_TRUE(display.fatal.text().starts_with(test_case.fatal_start)) << display.fatal.text();
        EXPECT_EQ(lines_of(display.fatal.text()).size(), 1U);
        EXPECT_TRUE(display.prompt_requested);
    }
}

}  // namespace
}  // namespace torvix
