/*
 * Checks how the two restart actions launch a program: as a detached process on Windows, and by
 * replacing the current process image on Linux. The first four tests inject a starter that only
 * records what it was asked to run, so an empty record means that no start was attempted. The last
 * two keep the default starter and perform a real exec; the final one forks first, since a
 * successful exec would otherwise replace the test runner itself.
 */
#include "client/updater/restart_actions.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "common/system/process.hpp"
#include "support/recording_progress_display.hpp"

namespace torvix {
namespace {

using testing::RecordingProgressDisplay;
using Arguments = std::vector<std::string>;

struct RecordedStart {
    std::filesystem::path program;
    Arguments arguments;
};

// Both callbacks keep a reference to the caller's optional, so it has to outlive the action. The
// failure text reaches only the detached starter, where nullopt stands for a successful start.
RestartSettings recording_settings(Platform platform, std::optional<RecordedStart>& started,
                                   std::optional<std::string> failure = std::nullopt) {
    RestartSettings settings;
    settings.platform = platform;
    // A real exec returns only when it has failed, so this recorder reports a reason every time it
    // is called.
    settings.starter.replace_process_image = [&started](const auto& program, const Arguments& arguments) {
        started = RecordedStart{program, arguments};
        return std::string{"No such file or directory"};
    };
    // The failure text is captured by value because the parameter is gone by the time the action
    // calls this.
    settings.starter.start_detached_process = [&started, failure](const auto& program, const Arguments& arguments) {
        started = RecordedStart{program, arguments};
        return failure;
    };
    return settings;
}

TEST(RestartActions, OnWindowsStartsANewProcessThatWaitsForThisOne) {
    std::optional<RecordedStart> started;
    RestartToPerformUpdateAction action({.temp_application_filepath = "tmp/torvix.exe",
                                         .update_sequence_filepath = "tmp/tvxu-update_sequence.json"},
                                        recording_settings(Platform::WINDOWS, started));
    RecordingProgressDisplay display;
    EXPECT_EQ(action.perform_action(display), 0);
    ASSERT_TRUE(started.has_value());
    EXPECT_EQ(started->program, "tmp/torvix.exe");
    // The program's own path comes first, following the argv convention. The recording starter
    // never leaves this process, so the pid computed here equals the one the action passed.
    EXPECT_EQ(started->arguments, (Arguments{"tmp/torvix.exe", "--wait-pid", std::to_string(current_process_id()),
                                             "--perform-update", "tmp/tvxu-update_sequence.json"}));
    EXPECT_EQ(display.normal.text(),
              "Restarting application to perform update...\nLaunching windows 'tmp/torvix.exe'\n");
    EXPECT_EQ(display.list_of_status_changes,
              (Arguments{"action:Updating", "category:Restart", "activity:Launch"}));
    EXPECT_EQ(display.fatal.text(), "");
}

TEST(RestartActions, OnWindowsAFailedStartIsFatal) {
    std::optional<RecordedStart> started;
    RestartToCompleteUpdateAction action({.application_filepath = "torvix.exe", .temp_directory = "tvxu-1"},
                                         recording_settings(Platform::WINDOWS, started, "Access is denied"));
    RecordingProgressDisplay display;
    // A start that reports a reason gives exit code 1, and the display is also asked to prompt.
    EXPECT_EQ(action.perform_action(display), 1);
    EXPECT_EQ(display.fatal.text(), "Failed to start windows application: Access is denied\n");
    EXPECT_TRUE(display.prompt_requested);
}

TEST(RestartActions, OnPosixReplacesTheProcessWithOnlyTheActionsArguments) {
    std::optional<RecordedStart> started;
    RestartToCompleteUpdateAction action({.application_filepath = "/opt/torvix/torvix", .temp_directory = "/tmp/t1"},
                                         recording_settings(Platform::LINUX, started));
    RecordingProgressDisplay display;
    // The recording replacement returns, as a failed exec would.
    EXPECT_EQ(action.perform_action(display), 1);
    ASSERT_TRUE(started.has_value());
    // There is no --wait-pid here: exec keeps the pid, so the new program would be waiting for
    // itself.
    EXPECT_EQ(started->arguments, (Arguments{"/opt/torvix/torvix", "--purge-temp-dir", "/tmp/t1"}));
    EXPECT_EQ(display.normal.text(),
              "Restarting application to complete update...\nLaunching POSIX '/opt/torvix/torvix'\n");
    EXPECT_EQ(display.fatal.text(), "Failed to start POSIX application: No such file or directory\n");
}

TEST(RestartActions, OnAnUnknownPlatformNothingStarts) {
    std::optional<RecordedStart> started;
    RestartToPerformUpdateAction action({.temp_application_filepath = "t", .update_sequence_filepath = "s"},
                                        recording_settings(Platform::UNKNOWN, started));
    RecordingProgressDisplay display;
    EXPECT_EQ(action.perform_action(display), 1);
    // The refusal comes before either starter is called, so the record stays empty.
    EXPECT_FALSE(started.has_value());
    EXPECT_EQ(display.fatal.text(), "Unable to launch 't' because the platform is not recognised\n");
}

TEST(RestartActions, AMissingProgramGivesTheSystemsReason) {
    RestartToPerformUpdateAction action(
        {.temp_application_filepath = "/nonexistent/torvix-restart-test", .update_sequence_filepath = "s"},
        RestartSettings{.platform = Platform::LINUX});
    RecordingProgressDisplay display;
    EXPECT_EQ(action.perform_action(display), 1);
    EXPECT_EQ(display.fatal.text(), "Failed to start POSIX application: No such file or directory\n");
}

TEST(RestartActions, OnLinuxTheProcessBecomesTheNewApplication) {
    const auto directory =
        std::filesystem::temp_directory_path() / ("torvix-restart-" + std::to_string(current_process_id()));
    std::filesystem::create_directories(directory);
    const auto program = directory / "new-app";
    const auto record = directory / "arguments.txt";
    {
        // The enclosing scope closes the stream before the exec; the script must be fully written,
        // and a file still open for writing can be refused as busy.
        std::ofstream script(program);
        // Writes $0 and then each argument on its own line. For a script, $0 is the path handed to
        // the interpreter, so the first line shows which file really ran.
        script << "#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" > '" << record.string() << "'\n";
    }
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);

    const pid_t child = fork();
    if (child == 0) {
        RecordingProgressDisplay display;
        RestartToCompleteUpdateAction action({.application_filepath = program, .temp_directory = "/tmp/tvxu-x"},
                                             RestartSettings{.platform = Platform::LINUX});
        // _exit ends the child without running the exit handlers or flushing the stdio buffers
        // copied from the parent. The script ends with 0, so 42 or 43 can only mean that the exec
        // did not happen.
        _exit(action.perform_action(display) == 1 ? 42 : 43);  // reached only when exec failed
    }
    int status = 0;
    waitpid(child, &status, 0);
    // WEXITSTATUS has a meaning only after a normal exit, so this check has to stop the test
    // first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::ifstream recorded(record);
    std::stringstream content;
    content << recorded.rdbuf();
    EXPECT_EQ(content.str(), program.string() + "\n--purge-temp-dir\n/tmp/tvxu-x\n");
    std::filesystem::remove_all(directory);
}

}  // namespace
}  // namespace torvix
