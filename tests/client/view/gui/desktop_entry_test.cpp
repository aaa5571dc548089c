// The desktop application from outside: the real executable on a private X server, its windows
// closed the way a user closes them.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "build_settings.hpp"
#include "client/updater/updater_test_support.hpp"
#include "support/x11_session.hpp"

namespace torvix {
namespace {

using updater_test::lines_of;
using updater_test::ScratchDirectory;

// The macro must be a string literal, since it is joined to the file name by the compiler.
const std::filesystem::path APPLICATION = TORVIX_BINARY_DIR "/torvix";
constexpr auto RUN_LIMIT = std::chrono::minutes(2);

// Reads in binary so that texts can be compared byte for byte. A file that cannot be opened gives
// an empty string, not an error.
std::string file_text(const std::filesystem::path& path) {
    std::ifstream stream(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

// Each test gets a fresh fixture, and with it its own X server and scratch directory, so no
// settings file is left over from another test.
class DesktopEntryTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no application is started
    // without a display.
    void SetUp() override { ASSERT_FALSE(server.display().empty()) << "Xvfb did not start"; }

    // Starts the application and waits for the driven run to end. The path is quoted as a single
    // word, but the arguments are appended as they are, so one string can carry several switches.
    // The log lands in the scratch directory, where log() reads it.
    x11_test::DrivenRun run(const std::string& arguments) {
        const pid_t pid = x11_test::start_application(server.display(), scratch.path().string(),
                                                      "'" + APPLICATION.string() + "' " + arguments,
                                                      (scratch / "log.txt").string());
        return x11_test::drive_application(pid, server.display(), RUN_LIMIT);
    }
    [[nodiscard]] std::string log() const { return scratch.read("log.txt"); }

    x11_test::XvfbServer server;
    ScratchDirectory scratch;
};

TEST_F(DesktopEntryTest, NormalStartShowsTheSplashThenTheMainWindowAndEndsWithZeroWhenItCloses) {
    const x11_test::DrivenRun result = run("--no-load");
    EXPECT_EQ(result.exit_code, 0) << log();
    // The splash may come and go between two looks at the screen; its log, copied to the
    // standard error, shows that the loading ran under it.
    EXPECT_TRUE(updater_test::contains_in_order(lines_of(log()), {"0 teases loaded ranging from None to None"}))
        << log();
    // The whole list is compared, so a second main window or another title would fail as well.
    EXPECT_EQ(result.main_windows_seen, std::vector<std::string>{"Torvix"}) << log();
}

TEST_F(DesktopEntryTest, StartupQuitEndsWithZeroWithoutMainWindow) {
    // The repeated switch is deliberate input: giving it twice must not count as a command line
    // error.
    const x11_test::DrivenRun result = run("--no-load --no-load --startup-quit");
    EXPECT_EQ(result.exit_code, 0) << log();
    EXPECT_TRUE(result.main_windows_seen.empty());
    // Settings and variables load even so; the data files are never opened.
    EXPECT_TRUE(scratch.exists("user-config.json")) << log();
    EXPECT_EQ(log().find("torvix-teases.dat"), std::string::npos) << log();
}

// The message is shown in a dialog, and the process ends with 1 once that has been closed.
TEST_F(DesktopEntryTest, CommandLineErrorShowsTheFatalLineAndEndsWithOneAfterThePrompt) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"foo", "FATAL: Command line error: Argument 'foo' is unexpected"},
        {"--wait-pid abc", "FATAL: Command line error: Switch '--wait-pid' specified with invalid PID parameter 'abc'"}};
    for (const auto& [arguments, message] : cases) {
        const x11_test::DrivenRun result = run(arguments);
        EXPECT_EQ(result.exit_code, 1) << log();
        EXPECT_TRUE(result.dialog_seen);
        EXPECT_TRUE(result.main_windows_seen.empty());
        EXPECT_TRUE(updater_test::contains_in_order(lines_of(log()), {message})) << log();
        // The error ends the start before any settings are created. Both cases share one scratch
        // directory, so a file left by the first would show up in the second too.
        EXPECT_FALSE(scratch.exists("user-config.json"));
    }
}

// Here the splash stays open long enough to be seen as a dialog, and the main window follows after
// it is closed.
TEST_F(DesktopEntryTest, StartupPauseKeepsTheSplashUntilItIsClosedThenOpensTheMainWindow) {
    const x11_test::DrivenRun result = run("--no-load --startup-pause");
    EXPECT_EQ(result.exit_code, 0) << log();
    EXPECT_TRUE(result.dialog_seen);
    EXPECT_EQ(result.main_windows_seen, std::vector<std::string>{"Torvix"}) << log();
}

TEST_F(DesktopEntryTest, SettingsAreCreatedOnAFirstStart) {
    // Makes sure this really is a first start, so the file read below must come from the run.
    ASSERT_FALSE(scratch.exists("user-config.json"));
    EXPECT_EQ(run("--no-load --startup-quit").exit_code, 0) << log();
    const std::string saved = scratch.read("user-config.json");
    EXPECT_NE(saved.find("\"configVersion\""), std::string::npos) << saved;
    // The new settings take their update address from the build settings.
    EXPECT_NE(saved.find(build_settings::UPDATE_DIRECTORY_URL), std::string::npos) << saved;
}

// Starts with a version 2 file and expects version 4, reached one version at a time: the log must
// show the step from 2 to 3 before the one from 3 to 4.
TEST_F(DesktopEntryTest, SettingsOfAnOldVersionAreMigratedWithABackup) {
    const std::filesystem::path data = std::filesystem::path(TORVIX_TEST_DATA_DIR) / "config";
    const std::string old_text = file_text(data / "version2_linux.json");
    scratch.write("user-config.json", old_text);
    EXPECT_EQ(run("--no-load --startup-quit").exit_code, 0) << log();
    std::string expected = file_text(data / "version2_linux_migrated.json");
    // The update address depends on the build, so the expected file holds a placeholder that is
    // filled in before the comparison.
    const std::string placeholder = "@UPDATE_DIRECTORY_URL@";
    if (const auto at = expected.find(placeholder); at != std::string::npos)
        expected.replace(at, placeholder.size(), build_settings::UPDATE_DIRECTORY_URL);
    // Compared as text, so the layout and the order of the settings count, not just their values.
    EXPECT_EQ(scratch.read("user-config.json"), expected);
    // The backup must hold the old file unchanged, byte for byte.
    EXPECT_EQ(scratch.read("user-config.json.old"), old_text);
    EXPECT_TRUE(updater_test::contains_in_order(
        lines_of(log()), {"* Migrating config from v2 to v3", "* Migrating config from v3 to v4"}))
        << log();
}

// Without a display the toolkit would abort the process; the application says why in one line.
TEST(DesktopEntryWithoutDisplay, SaysSoInOneLineAndEndsWithOne) {
    const ScratchDirectory scratch;
    struct Case {
        std::string environment;
        std::string line;
    };
    // Inherited variables are removed because the machine running the tests may have a display.
    // QT_QPA_PLATFORM goes too, since it could select a Qt platform that needs none. The second
    // case names a display number on which no server is expected, so opening it fails although the
    // variable is set.
    const std::vector<Case> cases{
        {"env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM",
         "Error: No display could be opened: neither DISPLAY nor WAYLAND_DISPLAY is set"},
        {"env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:9876",
         "Error: No display could be opened (DISPLAY ':9876')"},
    };
    for (const Case& c : cases) {
        // The shell first changes to the scratch directory, so files written to the working
        // directory land there, and sends the standard error to err.txt. The quotes keep paths
        // with spaces whole.
        const std::string command = "cd '" + scratch.path().string() + "' && " + c.environment + " '" +
                                    APPLICATION.string() + "' --no-load 2>'" + (scratch / "err.txt").string() + "'";
        const int status = std::system(command.c_str());
        // The exit code below has a meaning only if the process ended normally, so this is checked
        // first.
        ASSERT_TRUE(WIFEXITED(status)) << c.environment;
        EXPECT_EQ(WEXITSTATUS(status), 1) << c.environment;
        // An exact comparison with one line break at the end: any further output from the toolkit
        // would fail.
        EXPECT_EQ(scratch.read("err.txt"), c.line + "\n") << c.environment;
    }
}

}  // namespace
}  // namespace torvix
