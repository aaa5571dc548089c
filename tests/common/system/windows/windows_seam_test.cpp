// The Windows side of the platform seam, run under Wine by the Windows build of the tests.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "client/updater/contained_path.hpp"
#include "client/updater/restart_actions.hpp"
#include "client/util/launcher.hpp"
#include "common/output/print/capturing_printer.hpp"
#include "common/system/directory_lock.hpp"
#include "common/system/file_lock.hpp"
#include "common/system/file_system.hpp"
#include "common/system/process.hpp"
#include "common/system/windows/windows_api.hpp"
#include "common/util/file_io.hpp"
#include "common/util/regular_file_reader.hpp"
#include "common/util/utf8_path.hpp"
#include "support/recording_progress_display.hpp"

namespace torvix {
namespace {

// The path comes from a macro that the build defines, so these tests need the echo program to be
// built first.
const std::filesystem::path ARGUMENT_ECHO = TORVIX_ARGUMENT_ECHO;

class WindowsSeamTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::error_code error;
        // The helper adds a unique ending to this prefix, so test runs don't share a folder.
        const auto created = create_unique_directory(std::filesystem::temp_directory_path() / "torvix-seam-", error);
        ASSERT_TRUE(created) << error.message();
        directory_ = *created;
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(directory_, ignored);
    }

    // The lines the argument echo wrote for `stem`, once it has written them.
    std::vector<std::string> echoed_lines(const std::filesystem::path& stem) const {
        // The name is put together in UTF-8, just as the echo program does it, so that both sides
        // mean the same file.
        const std::filesystem::path file = path_from_utf8(utf8_of(stem) + ".args");
        // Waits at most 200 times 50 ms, or 10 seconds. If the file doesn't appear, opening it
        // fails and the result is empty, which shows up in the caller's comparison.
        for (int waited = 0; waited < 200 && !std::filesystem::exists(file); ++waited) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        // The writer may still be closing it.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // The echo writes in binary mode with bare line feeds. Reading in binary too leaves the
        // arguments' bytes as they are.
        std::ifstream in(file, std::ios::binary);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    std::filesystem::path directory_;
};

TEST_F(WindowsSeamTest, ChildProcessesGiveTheirExitCodes) {
    EXPECT_EQ(run_shell_command("exit 7"), 7);
    EXPECT_EQ(run_shell_command("exit 0"), 0);
    // In its sleep mode the echo writes no file and exits with 0.
    EXPECT_EQ(spawn_program({ARGUMENT_ECHO.string(), "--sleep-ms", "10"}).wait(), 0);
    // No arguments: the echo refuses with 2.
    EXPECT_EQ(spawn_program({ARGUMENT_ECHO.string()}).wait(), 2);
    // A program that can't be found is reported by an exception when it is started, not by an exit
    // code from wait().
    try {
        (void)spawn_program({"torvix-no-such-program-anywhere.exe"});
        FAIL() << "a missing program started";
    } catch (const std::system_error& error) {
        EXPECT_EQ(error.code(), std::errc::no_such_file_or_directory);
    }
}

TEST_F(WindowsSeamTest, ArgumentsReachTheChildUnchanged) {
    const std::filesystem::path folder = directory_ / path_from_utf8("sm\xC3\xB6rg\xC3\xA5sbord dir");
    const std::string stem = utf8_of(folder) + "\\echo";
    // A Windows child receives a single command line and splits it itself, so spaces, tabs,
    // quotes, empty arguments and backslashes before a quote all need careful quoting. No argument
    // holds a line feed, since the echo writes one argument per line. The stem has to be last,
    // because the echo names its output file after its last argument.
    const std::vector<std::string> tricky{
        "plain", "two words", "", "quote\"inside", "trailing backslash\\", "back\\\\slashes\\\"quoted",
        "tab\there", "\xE2\x9C\x93 check", stem};
    std::vector<std::string> arguments{ARGUMENT_ECHO.string()};
    // The program path goes first and isn't echoed, which is why the result is compared with the
    // list without it.
    arguments.insert(arguments.end(), tricky.begin(), tricky.end());
    std::filesystem::create_directory(folder);
    EXPECT_EQ(spawn_program(arguments).wait(), 0);
    EXPECT_EQ(echoed_lines(path_from_utf8(stem)), tricky);
}

// A command line ends at its first null character, so the "b" after it would be lost without
// notice. The explicit length of 3 is needed to get the null into the string in the first place.
TEST_F(WindowsSeamTest, ArgumentsWithNullBytesAreRefused) {
    try {
        (void)spawn_program({ARGUMENT_ECHO.string(), std::string("a\0b", 3)});
        FAIL() << "started";
    } catch (const std::system_error& error) {
        EXPECT_EQ(error.code(), std::errc::invalid_argument);
    }
}

TEST_F(WindowsSeamTest, RestartStartsTheApplicationWithTheWaitPidArgumentsInOrder) {
    const std::filesystem::path sequence = directory_ / "update sequence.json";
    // The echo takes the place of the application. It records its arguments and exits without
    // acting on them, so it doesn't wait for this process.
    RestartToPerformUpdateAction action({ARGUMENT_ECHO, sequence}, RestartSettings{Platform::WINDOWS});
    testing::RecordingProgressDisplay display;
    EXPECT_EQ(action.perform_action(display), 0);
    EXPECT_THAT(display.normal.text(), ::testing::HasSubstr("Launching windows '" + ARGUMENT_ECHO.string() + "'"));
    // The id is that of the process that restarts, which lets the new one wait until it has gone.
    // The sequence path comes last, and so the echo's file is named after it.
    EXPECT_EQ(echoed_lines(sequence), (std::vector<std::string>{"--wait-pid", std::to_string(current_process_id()),
                                                                "--perform-update", sequence.string()}));
}

// A custom launch command runs through cmd.exe: its placeholders filled in, its exit code told.
TEST_F(WindowsSeamTest, CustomLaunchCommandsRunThroughTheWindowsShell) {
    // A launch configuration fixed to a custom command run by the shell, so that the tests can
    // vary just the command text.
    class ShellCommand final : public ILaunchConfig {
    public:
        explicit ShellCommand(std::string command) : command_(std::move(command)) {}
        [[nodiscard]] LaunchOption launch_option() const override { return LaunchOption::CUSTOM; }
        [[nodiscard]] std::string custom_launch_command() const override { return command_; }
        [[nodiscard]] bool custom_launch_as_shell() const override { return true; }

    private:
        std::string command_;
    };
    const std::filesystem::path record = directory_ / "address.txt";
    CapturingPrinter normal;
    CapturingPrinter warning;
    CapturingPrinter error;
    CapturingPrinter debug;
    // $u stands for the address. The redirection works only if a shell interprets the command, so
    // the record file proves that one did.
    launch(ShellCommand("echo $u> \"" + record.string() + "\""), std::nullopt, "https://example.org/a?id=1", normal,
           warning, error, debug);
    EXPECT_EQ(error.text(), "");
    EXPECT_EQ(warning.text(), "");
    EXPECT_THAT(debug.text(), ::testing::HasSubstr("Execution returned with exit code 0"));
    // The echo built into cmd.exe ends its line with a carriage return and a line feed.
    EXPECT_EQ(try_read_file(record), "https://example.org/a?id=1\r\n");

    // No address is given this time, and the command has no placeholder that would need one.
    launch(ShellCommand("exit 3"), std::nullopt, std::nullopt, normal, warning, error, debug);
    // A code other than 0 goes to the warning printer, while 0 was told to the debug printer
    // alone. The printer was still empty, so this line is its full text.
    EXPECT_EQ(warning.text(), "Execution returned with exit code 3\n");
}

TEST_F(WindowsSeamTest, ProcessesAreToldApartByWhetherTheyRun) {
    EXPECT_TRUE(process_exists(current_process_id()));
    // The 300 ms keep the child alive long enough for the first check to find it running.
    ChildProcess child = spawn_program({ARGUMENT_ECHO.string(), "--sleep-ms", "300"});
    const ProcessId id = child.id();
    EXPECT_TRUE(process_exists(id));
    EXPECT_EQ(child.wait(), 0);
    // The child object is still in scope here. Windows lets an ended process be opened while a
    // handle to it remains, so being able to open it isn't proof that it runs.
    EXPECT_FALSE(process_exists(id));
    EXPECT_FALSE(process_exists(0));
    EXPECT_FALSE(process_exists(-5));
}

TEST_F(WindowsSeamTest, ARunningProgramIsRenamedAsideThoughItCannotBeRemoved) {
    const std::filesystem::path copy = directory_ / "running.exe";
    // The test renames and overwrites the program it starts, so it works on a copy and leaves the
    // built echo alone.
    std::filesystem::copy_file(ARGUMENT_ECHO, copy);
    ChildProcess child = spawn_program({copy.string(), "--sleep-ms", "1500"});
    // Gives the child time to start, since the file can't be removed while it runs as a program.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    std::error_code error;
    // Windows refuses to delete the file of a running program, but it allows a rename. The rest of
    // the test builds on that difference.
    EXPECT_FALSE(std::filesystem::remove(copy, error));
    EXPECT_TRUE(error);
    const std::filesystem::path aside = directory_ / "running.exe.old";
    EXPECT_NO_THROW(rename_without_replacing(copy, aside));
    // The old name is free again, so the new content can take it while the old program goes on
    // running under the other name.
    write_file_atomically(copy, "new release");
    EXPECT_EQ(try_read_file(copy), "new release");
    // The set-aside file can be deleted only after the program has ended.
    EXPECT_EQ(child.wait(), 0);
    EXPECT_TRUE(std::filesystem::remove(aside, error)) << error.message();
}

TEST_F(WindowsSeamTest, ARunningProgramIsReplacedAndRemovedBySettingItAside) {
    const std::filesystem::path program = directory_ / "torvix.exe";
    const std::filesystem::path library = directory_ / "helper.exe";
    std::filesystem::copy_file(ARGUMENT_ECHO, program);
    std::filesystem::copy_file(ARGUMENT_ECHO, library);
    ChildProcess first = spawn_program({program.string(), "--sleep-ms", "1500"});
    ChildProcess second = spawn_program({library.string(), "--sleep-ms", "1500"});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));

    // Unlike in the test before, nothing is renamed by hand: the write itself has to move the
    // running program out of the way.
    write_file_atomically(program, "release 1.1");
    EXPECT_EQ(try_read_file(program), "release 1.1");
    std::error_code error;
    EXPECT_TRUE(remove_file(library, error)) << error.message();
    EXPECT_FALSE(std::filesystem::exists(library));
    const std::vector<std::filesystem::path> aside = find_set_aside_files({program, library});
    // One copy for the replaced program and one for the removed one.
    EXPECT_EQ(aside.size(), 2U);

    // Both children must have ended before their files can be deleted.
    EXPECT_EQ(first.wait(), 0);
    EXPECT_EQ(second.wait(), 0);
    // Once nothing runs them, a later start removes them.
    for (const auto& path : aside) EXPECT_TRUE(std::filesystem::remove(path, error)) << path << error.message();
}

TEST_F(WindowsSeamTest, ARemovedReadOnlyFileLosesItsAttributeFirst) {
    const std::filesystem::path file = directory_ / "old.dll";
    // Permission to read without permission to write becomes the read-only attribute, and Windows
    // won't delete a file that has it.
    write_file_atomically(file, "x", LinkHandling::REPLACE_LINK, std::filesystem::perms::owner_read);
    std::error_code error;
    EXPECT_TRUE(remove_file(file, error)) << error.message();
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(WindowsSeamTest, ContainmentKnowsDrivesSharesDevicesAndLetterCase) {
    std::filesystem::create_directories(directory_ / "Install" / "lib");
    // Device names count with an extension and in any folder, so "lib/nul.txt" is refused. Windows
    // drops trailing dots and blanks, which would make the name mean another file. A colon names a
    // stream of a file or a drive, and "C:evil.exe" is relative to that drive's current folder.
    // The last path climbs from lib to the root and then out of it.
    for (const char* outside : {"CON", "lib/nul.txt", "lib/COM1.log", "trailing.", "lib/blank ", "file.txt:stream",
                                "C:evil.exe", "C:/Windows/evil.exe", "\\\\server\\share\\x", "lib\\..\\..\\x"}) {
        EXPECT_FALSE(try_join_inside(directory_ / "Install", outside)) << outside;
    }
    EXPECT_TRUE(try_join_inside(directory_ / "Install", "lib/Qt6Core.dll"));
    // The path need not exist, and backslashes and other letter case are accepted inside the root.
    EXPECT_TRUE(try_join_inside(directory_ / "Install", "LIB\\new\\file.txt"));
    // The same folder named in other letters is still the root.
    EXPECT_TRUE(try_join_inside(directory_ / "INSTALL", "lib/x.dll"));
}

TEST_F(WindowsSeamTest, RenamesNeverReplaceAFileEvenAnOpenOne) {
    const std::filesystem::path from = directory_ / "from.txt";
    const std::filesystem::path to = directory_ / "to.txt";
    write_file_atomically(from, "from");
    write_file_atomically(to, "to");
    std::error_code error;
    // Stays open to the end of the test, so the rename is tried against a target in use.
    std::optional<NativeFile> open_target = NativeFile::open(to, FileOpening::READ, error);
    ASSERT_TRUE(open_target);
    try {
        // An existing target must end in an exception with "file exists", and its content must
        // stay as it was.
        rename_without_replacing(from, to);
        FAIL() << "replaced";
    } catch (const std::filesystem::filesystem_error& failure) {
        EXPECT_EQ(failure.code(), std::errc::file_exists);
    }
    EXPECT_EQ(try_read_file(to), "to");
    // An open file (opened as the seam opens files, sharing deletion) can itself be moved.
    std::optional<NativeFile> open_source = NativeFile::open(from, FileOpening::READ, error);
    ASSERT_TRUE(open_source);
    // The source is still open at this point, and its content must arrive under the new name.
    EXPECT_NO_THROW(rename_without_replacing(from, directory_ / "moved.txt"));
    EXPECT_EQ(try_read_file(directory_ / "moved.txt"), "from");
}

TEST_F(WindowsSeamTest, TheReadOnlyAttributeStandsForTheOwnersWriteBit) {
    // A plain file reads as the user's alone, so that files checked for others' write
    // permission (the catalogue snapshot) are trusted.
    const std::filesystem::path plain = directory_ / "plain.txt";
    write_file_atomically(plain, "x");
    std::error_code plain_error;
    const auto plain_status = file_status(plain, true, plain_error);
    ASSERT_TRUE(plain_status) << plain_error.message();
    // Others may read but not write. Windows has no such mode bits, so the value is derived.
    EXPECT_EQ(plain_status->mode, 0644U);
    EXPECT_EQ(plain_status->owner_id, current_user_id());

    const std::filesystem::path file = directory_ / "settings.json";
    write_file_atomically(file, "{}", LinkHandling::REPLACE_LINK, std::filesystem::perms::owner_read);
    std::error_code error;
    const auto status = file_status(file, true, error);
    ASSERT_TRUE(status) << error.message();
    // 0200 is the owner's write bit, which the read-only attribute clears.
    EXPECT_EQ(status->mode & 0200, 0U);
    EXPECT_EQ(try_find_write_refusal(file), std::make_error_code(std::errc::permission_denied).message());
    // Granting write permission again clears the attribute, and with it the refusal.
    std::filesystem::permissions(file, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
    EXPECT_EQ(try_find_write_refusal(file), std::nullopt);
    // A missing file isn't a refusal, since there is nothing yet that forbids writing.
    EXPECT_EQ(try_find_write_refusal(directory_ / "missing.json"), std::nullopt);
}

TEST_F(WindowsSeamTest, OnlyRegularFilesAreRead) {
    std::string reason;
    // NUL is a device that opens like a file, so a successful open isn't enough and the kind of
    // file has to be checked.
    EXPECT_FALSE(RegularFileReader::try_open("NUL", reason));
    EXPECT_EQ(reason, "Not a regular file");
    EXPECT_FALSE(RegularFileReader::try_open(directory_, reason));
    EXPECT_EQ(reason, std::make_error_code(std::errc::is_a_directory).message());
    EXPECT_FALSE(RegularFileReader::try_open(directory_ / "missing", reason));
    EXPECT_EQ(reason, std::make_error_code(std::errc::no_such_file_or_directory).message());
}

TEST_F(WindowsSeamTest, NamesBeyondTheCodePageKeepEveryCharacter) {
    // The UTF-8 bytes are written as escapes, so the encoding of the source file doesn't matter.
    // The name mixes accented letters, a check mark and Japanese characters, which a single-byte
    // code page can't hold together.
    const std::string name = "sm\xC3\xB6rg\xC3\xA5sbord \xE2\x9C\x93 \xE6\x97\xA5\xE6\x9C\xAC.txt";
    write_file_atomically(directory_ / path_from_utf8(name), "text");
    std::vector<std::string> listed;
    for (const auto& entry : std::filesystem::directory_iterator(directory_)) listed.push_back(utf8_of(entry.path().filename()));
    // Comparing the complete listing also shows that no temporary file of the atomic write is
    // left.
    EXPECT_EQ(listed, std::vector<std::string>{name});
    EXPECT_EQ(try_read_file(directory_ / path_from_utf8(name)), "text");
}

TEST_F(WindowsSeamTest, LocksKeepASecondHolderOutButNotTheDirectorysReaders) {
    std::string reason;
    const auto first = FileLock::try_acquire(directory_ / "settings.lock", std::chrono::milliseconds(0), reason);
    ASSERT_TRUE(first) << reason;
    // The second attempt comes from the same process and is refused all the same, so a lock
    // belongs to its holder and not to the process.
    EXPECT_FALSE(FileLock::try_acquire(directory_ / "settings.lock", std::chrono::milliseconds(50), reason));
    EXPECT_EQ(reason, "another process holds it");

    const auto directory_lock = DirectoryLock::try_acquire(directory_);
    ASSERT_TRUE(directory_lock);
    EXPECT_FALSE(DirectoryLock::try_acquire(directory_));
    // Work inside the locked directory goes on.
    write_file_atomically(directory_ / "inside.txt", "x");
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(directory_)) ++entries;
    // The two entries are settings.lock and inside.txt. The directory lock therefore adds no entry
    // of its own to the listing.
    EXPECT_EQ(entries, 2U);
    EXPECT_TRUE(std::filesystem::remove(directory_ / "inside.txt"));
}

TEST_F(WindowsSeamTest, UniqueNamesAreNewEachTime) {
    std::error_code error;
    std::filesystem::path first;
    std::filesystem::path second;
    const auto a = NativeFile::create_unique(directory_ / "t-", ".tmp", first, error);
    const auto b = NativeFile::create_unique(directory_ / "t-", ".tmp", second, error);
    ASSERT_TRUE(a && b) << error.message();
    EXPECT_NE(first, second);
    EXPECT_EQ(first.extension(), ".tmp");
    // "t-" and ".tmp" leave six characters for the unique part.
    EXPECT_EQ(first.filename().string().size(), std::string("t-XXXXXX.tmp").size());
}

TEST(WindowsErrorTexts, ReadAsTheyDoOnPosixSystems) {
    // Callers compare with the portable error conditions, so the Windows codes have to be
    // translated to match them.
    EXPECT_EQ(windows::error_code_of(ERROR_FILE_NOT_FOUND), std::errc::no_such_file_or_directory);
    EXPECT_EQ(windows::error_code_of(ERROR_ACCESS_DENIED).message(), "Permission denied");
    EXPECT_EQ(windows::error_code_of(ERROR_ALREADY_EXISTS).message(), "File exists");
    // Without an errno counterpart the system's own text stands.
    EXPECT_EQ(windows::error_code_of(ERROR_INVALID_FUNCTION).category(), std::system_category());
}

}  // namespace
}  // namespace torvix
