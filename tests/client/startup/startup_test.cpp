/*
 * Checks how startup() turns command-line arguments into an exit code, a decision to run the main
 * application and the text shown to the user. Waiting is steered through process_wait, with a fake
 * clock or with forked children that have real PIDs; purging and updating go through update_steps,
 * where a recorder shows which steps were reached. The environment refers to the test's FakeTime
 * and recorder without owning them, so both must outlive the startup() call.
 */
#include "client/startup/startup.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "support/recording_progress_display.hpp"

namespace torvix {
namespace {

using testing::RecordingProgressDisplay;

// A child process that runs until killed; reaped when the guard goes.
class LingeringChild {
public:
    LingeringChild() : pid_(fork()) {
        // fork() returns 0 in the child, which must not leave this branch: it would go on running
        // the tests a second time.
        if (pid_ == 0) {
            pause();
            _exit(0);
        }
    }
    ~LingeringChild() {
        // The child sleeps in pause(), so waitpid() without the kill would block.
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    [[nodiscard]] pid_t pid() const { return pid_; }

private:
    pid_t pid_;
};

// Gives a PID that belonged to a real process which has already been reaped. Without waitpid() the
// child could linger as a zombie, whose PID is still taken.
pid_t ended_child() {
    const pid_t pid = fork();
    if (pid == 0) _exit(0);
    waitpid(pid, nullptr, 0);
    return pid;
}

// Waiting driven by a fake clock that only moves when start-up sleeps.
struct FakeTime {
    std::chrono::steady_clock::time_point now{};
    int sleeps = 0;

    // Each sleep moves now by the requested duration and returns at once, so a long timeout passes
    // without real waiting. Timeout and poll interval keep their defaults. The lambdas capture
    // this, so the FakeTime must stay alive and in place while the settings are used.
    ProcessWaitSettings settings(std::function<bool(ProcessId)> exists) {
        ProcessWaitSettings settings;
        settings.exists = std::move(exists);
        settings.now = [this] { return now; };
        settings.sleep = [this](std::chrono::milliseconds duration) {
            now += duration;
            ++sleeps;
        };
        return settings;
    }
};

// Records what startup() asks for instead of touching files. Only the purge can be made to fail;
// performed stays empty until an update is requested, which lets a test prove that the step was
// not reached.
class RecordingUpdateSteps : public IStartupUpdateSteps {
public:
    bool purge_temp_directories(const std::vector<std::filesystem::path>& list_of_directories,
                                IProgressDisplay& progress_display) override {
        // Assigned, not appended: one call per directory would leave only the last one, so a test
        // that finds both has seen a single call.
        purged = list_of_directories;
        if (!purge_succeeds) progress_display.print_fatal_and_prompt_on_exit("purge failed");
        return purge_succeeds;
    }
    bool roll_back_interrupted_updates(IProgressDisplay&, const std::optional<std::filesystem::path>&) override {
        ++roll_backs;
        return true;
    }
    StartupResult perform_update(const std::filesystem::path& sequence_filepath, IProgressDisplay&) override {
        performed = sequence_filepath;
        return StartupResult{.exit_code = 0, .run_main_application = false, .shutdown_action = nullptr};
    }

    bool purge_succeeds = true;
    int roll_backs = 0;
    std::vector<std::filesystem::path> purged;
    std::optional<std::filesystem::path> performed;
};

TEST(Startup, NoArgumentsRunsTheMainApplication) {
    RecordingProgressDisplay display;
    auto [result, command_line] = startup({}, display);
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_TRUE(result.run_main_application);
    EXPECT_EQ(result.shutdown_action, nullptr);
    ASSERT_TRUE(command_line.has_value());
    EXPECT_EQ(display.list_of_status_changes,
              (std::vector<std::string>{"action:Startup", "category:Command line", "activity:Parse", "category:Starting"}));
    EXPECT_FALSE(display.prompt_requested);
}

TEST(Startup, CommandLineErrorIsFatalWithoutCommandLine) {
    for (const auto& [argument, message] : std::vector<std::pair<std::string, std::string>>{
             {"foo", "Command line error: Argument 'foo' is unexpected\n"},
             {"-x", "Command line error: Switch '-x' is not recognised\n"}}) {
        RecordingProgressDisplay display;
        auto [result, command_line] = startup({argument}, display);
        EXPECT_EQ(result.exit_code, 1);
        EXPECT_FALSE(result.run_main_application);
        // No command line exists after a parse error; after a failed wait or purge it is still
        // returned.
        EXPECT_FALSE(command_line.has_value());
        EXPECT_EQ(display.fatal.text(), message);
        EXPECT_TRUE(display.prompt_requested);
        EXPECT_TRUE(display.show_log_requested);
    }
}

TEST(Startup, FlagsAreCarriedToTheCaller) {
    RecordingProgressDisplay display;
    auto [result, command_line] = startup({"--no-load", "--no-load", "--startup-quit"}, display);
    EXPECT_TRUE(result.run_main_application);
    ASSERT_TRUE(command_line.has_value());
    EXPECT_TRUE(command_line->no_load);
    EXPECT_TRUE(command_line->startup_quit);
}

TEST(WaitForProcess, AGoneProcessCostsNoSleep) {
    FakeTime time;
    EXPECT_TRUE(wait_for_process(ended_child(), time.settings(process_exists)));
    EXPECT_EQ(time.sleeps, 0);
}

TEST(WaitForProcess, AProcessThatNeverEndsFailsAfterTwentyPolls) {
    FakeTime time;
    // The clock moves only by sleeping, so twenty sleeps mean that the default timeout spans
    // twenty poll intervals. PID 1234 is arbitrary, as the fake check ignores it.
    EXPECT_FALSE(wait_for_process(1234, time.settings([](ProcessId) { return true; })));
    EXPECT_EQ(time.sleeps, 20);
}

TEST(WaitForProcess, AProcessThatEndsWhileWaitedOnSucceeds) {
    FakeTime time;
    int polls = 0;
    // The check answers true on calls 1, 2 and 3 and false on call 4; one sleep follows each true
    // answer, giving three.
    EXPECT_TRUE(wait_for_process(1234, time.settings([&](ProcessId) { return ++polls <= 3; })));
    EXPECT_EQ(time.sleeps, 3);
}

TEST(Startup, WaitsForAnEndedProcessAtOnce) {
    const pid_t pid = ended_child();
    RecordingProgressDisplay display;
    FakeTime time;
    StartupEnvironment environment;
    environment.process_wait = time.settings(process_exists);
    auto [result, command_line] = startup({"--wait-pid", std::to_string(pid)}, display, environment);
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_TRUE(result.run_main_application);
    EXPECT_EQ(time.sleeps, 0);
    const std::string pid_text = std::to_string(pid);
    EXPECT_EQ(display.normal.text(), "Waiting for PID " + pid_text + " to finish...\nPID " + pid_text + " finished\n");
    EXPECT_EQ(display.activity, "Waiting for PID " + pid_text);
}

TEST(Startup, StopsAtTheFirstProcessThatDoesNotEnd) {
    LingeringChild first;
    LingeringChild second;
    RecordingProgressDisplay display;
    StartupEnvironment environment;
    // This wait runs against the clock and live children, so the limit is kept at one second,
    // polled every 50 ms.
    environment.process_wait.poll_interval = std::chrono::milliseconds(50);
    environment.process_wait.timeout = std::chrono::seconds(1);
    RecordingUpdateSteps steps;
    environment.update_steps = &steps;
    const std::string first_text = std::to_string(first.pid());
    const std::string second_text = std::to_string(second.pid());
    auto [result, command_line] = startup(
        {"--wait-pid", first_text, "--wait-pid", second_text, "--purge-temp-dir", "t"}, display, environment);
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_FALSE(result.run_main_application);
    EXPECT_TRUE(command_line.has_value());
    EXPECT_EQ(display.fatal.text(), "PID " + first_text + " didn't end within 1 seconds\n");
    // The second PID is not mentioned: the first timeout ends the phase before the next wait, and
    // before the purge checked below.
    EXPECT_EQ(display.normal.text(), "Waiting for PID " + first_text + " to finish...\n");
    EXPECT_TRUE(steps.purged.empty());
}

TEST(Startup, PurgesThenPerformsThroughTheUpdateSteps) {
    RecordingProgressDisplay display;
    RecordingUpdateSteps steps;
    StartupEnvironment environment;
    environment.update_steps = &steps;
    auto [result, command_line] =
        startup({"--purge-temp-dir", "a", "--purge-temp-dir", "b", "--perform-update", "seq.json"}, display, environment);
    EXPECT_EQ(steps.purged, (std::vector<std::filesystem::path>{"a", "b"}));
    EXPECT_EQ(steps.performed, std::filesystem::path{"seq.json"});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_FALSE(result.run_main_application);
}

TEST(Startup, AFailedPurgeEndsThePhase) {
    RecordingProgressDisplay display;
    RecordingUpdateSteps steps;
    // The exit code of 1 expected below comes from startup() itself, as the step reports only
    // false.
    steps.purge_succeeds = false;
    StartupEnvironment environment;
    environment.update_steps = &steps;
    auto [result, command_line] = startup({"--purge-temp-dir", "a", "--perform-update", "s"}, display, environment);
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_FALSE(result.run_main_application);
    EXPECT_FALSE(steps.performed.has_value());
    EXPECT_TRUE(command_line.has_value());
}

}  // namespace
}  // namespace torvix
