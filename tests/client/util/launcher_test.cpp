/*
 * Tests how a tease's summary file or web address is opened, by running real child processes and
 * looking at what they received. The fixture writes a small recorder script, and the custom
 * commands under test start with it, so the words that reach the program can be read back from a
 * file. Printed messages are captured in four printers and compared in full. Custom commands are
 * finished when launch returns and their record can be read at once; the default handler runs on
 * its own, so its record has to be waited for.
 */
#include "client/util/launcher.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "common/config/config_test_support.hpp"

namespace torvix::config_test {
namespace {

namespace fs = std::filesystem;

// Some cases put this unquoted on a shell command line. It holds no & or ; that would cut it up,
// and the shell leaves its ? alone as long as no file name matches.
constexpr const char* ADDRESS = "https://teases.example.org/webteases/showtease.php?id=123";

// Returns fixed answers, so each test can choose the launch option, the command and the shell
// setting without a configuration file.
class FakeLaunchConfig : public ILaunchConfig {
public:
    FakeLaunchConfig(LaunchOption option, std::string command, bool as_shell = true)
        : option_(option), command_(std::move(command)), as_shell_(as_shell) {}
    [[nodiscard]] LaunchOption launch_option() const override { return option_; }
    [[nodiscard]] std::string custom_launch_command() const override { return command_; }
    [[nodiscard]] bool custom_launch_as_shell() const override { return as_shell_; }

private:
    LaunchOption option_;
    std::string command_;
    bool as_shell_;
};

// Keeps a path together as one word when the command is split. The path itself must not contain a
// single quote.
std::string quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

class LauncherTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Writes its arguments after the first, one per line, to the file named by the first.
        write_script(recorder(), "#!/bin/sh\nout=\"$1\"\nshift\nprintf '%s\\n' \"$@\" > \"$out\"\n");
    }

    // The execute right is set after writing, as the scripts are started directly as programs.
    void write_script(const fs::path& path, std::string_view text) const {
        write_text(path, text);
        fs::permissions(path, fs::perms::owner_all);
    }

    [[nodiscard]] fs::path recorder() const { return directory.path() / "record.sh"; }
    [[nodiscard]] fs::path record() const { return directory.path() / "arguments.txt"; }
    // The beginning of a custom command: the recorder and the file it writes to. Whatever a test
    // appends ends up as lines in that file.
    [[nodiscard]] std::string record_command() const { return quoted(recorder()) + " " + quoted(record()); }

    // The handler matters only for LaunchOption::DEFAULT; the custom command tests leave it at its
    // default value.
    void run(const ILaunchConfig& config, const std::optional<fs::path>& file,
             const std::optional<std::string>& address, std::string_view handler = "xdg-open") {
        launch(config, file, address, printers.normal, printers.warning, printers.error, printers.debug, handler);
    }

    ConfigTestDirectory directory;
    ConfigTestPrinters printers;
};

// Both tails follow record_command(): one as configured, one after the placeholders are replaced.
// `recorded` is what remains once the shell has split the words and removed the quotes.
struct CustomCase {
    const char* label;
    std::string command_tail;
    bool with_file;
    bool with_address;
    std::string expanded_tail;
    std::string recorded;
};

TEST_F(LauncherTest, CustomCommandIsExpandedAndRunThroughTheShell) {
    // The space in the name is needed: a quoted $p arrives as one word, while the bare $p in the
    // same command is split and recorded as two lines.
    const fs::path file = directory.path() / "summary 1.html";
    // A placeholder without a value stays in the command as written. The single quotes around it
    // then keep the shell from expanding it as a variable, so "$p" or "$u" itself is recorded.
    const std::vector<CustomCase> cases{
        {"address", " $u", false, true, std::string(" ") + ADDRESS, std::string(ADDRESS) + "\n"},
        {"no placeholder", " fixed 'two words'", true, true, " fixed 'two words'", "fixed\ntwo words\n"},
        {"file placeholder without a file", " '$p' '$u'", false, true, std::string(" '$p' '") + ADDRESS + "'",
         std::string("$p\n") + ADDRESS + "\n"},
        {"both placeholders, several times", " \"$p\" '$u' $p", true, true,
         " \"" + file.string() + "\" '" + ADDRESS + "' " + file.string(),
         file.string() + "\n" + ADDRESS + "\n" + directory.path().string() + "/summary\n1.html\n"},
        {"address placeholder without an address", " '$u'", true, false, " '$u'", "$u\n"},
    };
    for (const CustomCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Captured text and the record file both outlast a case, so they are cleared; otherwise an
        // old record could pass for a new one.
        printers = {};
        fs::remove(record());
        const std::string command = record_command() + c.command_tail;
        const std::string expanded = record_command() + c.expanded_tail;
        run(FakeLaunchConfig(LaunchOption::CUSTOM, command), c.with_file ? std::optional(file) : std::nullopt,
            c.with_address ? std::optional<std::string>(ADDRESS) : std::nullopt);
        EXPECT_EQ(printers.normal.text(), "Launching: " + command + "\nExpanded: " + expanded + "\n");
        EXPECT_EQ(printers.debug.text(), "\nRunning as a shell command\nExecution returned with exit code 0\n");
        EXPECT_EQ(printers.warning.text(), "");
        EXPECT_EQ(printers.error.text(), "");
        EXPECT_EQ(read_text(record()), c.recorded);
    }
}

TEST_F(LauncherTest, NonZeroExitCodeIsAWarning) {
    // The recorder still writes "x" before the shell reaches "exit 3", so the record shows that
    // both parts of the line were run.
    run(FakeLaunchConfig(LaunchOption::CUSTOM, record_command() + " x; exit 3"), std::nullopt, ADDRESS);
    EXPECT_EQ(printers.warning.text(), "Execution returned with exit code 3\n");
    EXPECT_EQ(printers.debug.text(), "\nRunning as a shell command\n");
    EXPECT_EQ(read_text(record()), "x\n");

    printers = {};
    // The shell itself starts and reports an unknown command as exit code 127, so this is a
    // warning and not a failure to launch.
    run(FakeLaunchConfig(LaunchOption::CUSTOM, "torvix-no-such-program-here"), std::nullopt, ADDRESS);
    EXPECT_EQ(printers.warning.text(), "Execution returned with exit code 127\n");
}

// The command must split into words even when it is meant for the shell. The cases are an open
// single quote, an open double quote and a backslash with nothing after it; in each, launching
// stops before the recorder runs.
TEST_F(LauncherTest, UnsplittableCommandRunsNothing) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {record_command() + " 'abc", "No closing quotation"},
        {record_command() + " \"$u", "No closing quotation"},
        {record_command() + " abc\\", "No escaped character"},
    };
    for (const auto& [command, reason] : cases) {
        SCOPED_TRACE(command);
        printers = {};
        run(FakeLaunchConfig(LaunchOption::CUSTOM, command), std::nullopt, ADDRESS);
        EXPECT_EQ(printers.error.text(), "Failed to parse custom launch command: " + reason + "\n");
        EXPECT_EQ(printers.debug.text(), "\n");
        EXPECT_EQ(printers.warning.text(), "");
        EXPECT_FALSE(fs::exists(record()));
    }
}

TEST_F(LauncherTest, ExecutableCommandRunsTheFirstWordWithoutAShell) {
    // Splitting removes the quotes, so 'a b' is one argument, and ";" and "$HOME" arrive as
    // ordinary text.
    run(FakeLaunchConfig(LaunchOption::CUSTOM, record_command() + " $u 'a b' ';' '$HOME'", false), std::nullopt,
        ADDRESS);
    EXPECT_EQ(printers.debug.text(),
              "\nRunning as an executable command\n"
              "Arg 0: " +
                  quoted(recorder()) +
                  "\n"
                  "Arg 1: " +
                  quoted(record()) +
                  "\n"
                  "Arg 2: '" +
                  ADDRESS +
                  "'\n"
                  "Arg 3: 'a b'\n"
                  "Arg 4: ';'\n"
                  "Arg 5: '$HOME'\n"
                  "Execution returned with exit code 0\n");
    // The record starts at Arg 2, because Arg 0 is the script and Arg 1 is the output file that it
    // shifts away.
    EXPECT_EQ(read_text(record()), std::string(ADDRESS) + "\na b\n;\n$HOME\n");

    printers = {};
    // With no shell in between, a missing program is an error with the system's message, where the
    // shell variant gives exit code 127.
    run(FakeLaunchConfig(LaunchOption::CUSTOM, "torvix-no-such-program-here $u", false), std::nullopt, ADDRESS);
    EXPECT_EQ(printers.error.text(), "Failed to run custom launch command: No such file or directory\n");
}

TEST_F(LauncherTest, NoneDoesNothing) {
    // The command, file and address are all usable, so only the option can be what keeps the
    // launcher silent.
    run(FakeLaunchConfig(LaunchOption::NONE, record_command() + " $u"), directory.path() / "f.html", ADDRESS);
    for (const CapturingPrinter* printer : {&printers.normal, &printers.warning, &printers.error, &printers.debug}) {
        EXPECT_EQ(printer->text(), "");
    }
    EXPECT_FALSE(fs::exists(record()));
}

// The default handler is not waited for, so the test waits for its record to appear.
std::optional<std::string> wait_for_record(const fs::path& path) {
    // Up to 1000 waits of 10 ms, so about ten seconds before giving up. A missing record gives
    // nullopt, which fails the comparison in the test.
    for (int attempt = 0; attempt < 1000 && !fs::exists(path); ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!fs::exists(path)) return std::nullopt;
    return read_text(path);
}

TEST_F(LauncherTest, DefaultHandsTheFileOrElseTheAddressToTheHandler) {
    const fs::path handler = directory.path() / "handler.sh";
    const fs::path file = directory.path() / "summary.html";
    const fs::path partial = directory.path() / "partial.txt";
    // Written under another name and renamed, so that a record is never seen half-written.
    write_script(handler, "#!/bin/sh\nprintf '%s\\n' \"$@\" > " + quoted(partial) + "\nmv " + quoted(partial) + " " +
                              quoted(record()) + "\n");
    const FakeLaunchConfig config(LaunchOption::DEFAULT, "unused $u");
    // The file wins when both are given. The custom command in the configuration plays no part.
    const std::vector<std::tuple<std::optional<fs::path>, std::optional<std::string>, std::string>> cases{
        {file, ADDRESS, file.string()},
        {std::nullopt, ADDRESS, ADDRESS},
        {file, std::nullopt, file.string()},
    };
    for (const auto& [file_path, address, target] : cases) {
        SCOPED_TRACE(target);
        printers = {};
        // wait_for_record would otherwise return the previous case's record at once. That handler
        // has already done its rename by now, so it cannot put the file back.
        fs::remove(record());
        run(config, file_path, address, handler.string());
        EXPECT_EQ(printers.normal.text(), "Opening '" + target + "' in default web browser\n");
        EXPECT_EQ(printers.error.text(), "");
        EXPECT_EQ(wait_for_record(record()), target + "\n");
    }

    printers = {};
    // With neither a file nor an address there is nothing to open, and that is not an error.
    run(config, std::nullopt, std::nullopt, handler.string());
    EXPECT_EQ(printers.normal.text(), "");
    EXPECT_EQ(printers.error.text(), "");
}

TEST_F(LauncherTest, DefaultReportsAMissingOrBrokenHandler) {
    const fs::path not_executable = directory.path() / "plain.txt";
    write_text(not_executable, "not a program");
    // An empty handler name is treated like one that is not found. The plain file is found but
    // lacks the execute right, so starting it is what fails. The "Opening" line is printed in all
    // three cases, before the error.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"torvix-no-such-handler", "Failed to identify default web browser\n"},
        {"", "Failed to identify default web browser\n"},
        {not_executable.string(), "Failed to launch default web browser: Permission denied\n"},
    };
    for (const auto& [handler, error] : cases) {
        SCOPED_TRACE(handler);
        printers = {};
        run(FakeLaunchConfig(LaunchOption::DEFAULT, ""), std::nullopt, ADDRESS, handler);
        EXPECT_EQ(printers.normal.text(), std::string("Opening '") + ADDRESS + "' in default web browser\n");
        EXPECT_EQ(printers.error.text(), error);
    }
}

TEST(DefaultHandlerProgramTest, NamesTheDesktopHandlerOfEachPlatform) {
    EXPECT_EQ(default_handler_program(Platform::LINUX), "xdg-open");
    EXPECT_EQ(default_handler_program(Platform::MACOS), "open");
    // The empty name means there is no handler program, which launch reports as an unidentified
    // browser.
    EXPECT_EQ(default_handler_program(Platform::WINDOWS), "");
    EXPECT_EQ(default_handler_program(Platform::UNKNOWN), "");
}

}  // namespace
}  // namespace torvix::config_test
