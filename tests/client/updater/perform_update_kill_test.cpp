// The update's performer is killed before each call of every system call that changes files, one
// run per call, and the next start must leave the installation exactly as it was before the
// update or exactly as the update makes it, the user's own files included. strace delivers the
// kill at the chosen call, so the performer is the program's own code, unchanged.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "client/startup/startup.hpp"
#include "client/updater/update_installation_fixture.hpp"
#include "support/recording_progress_display.hpp"

namespace torvix {
namespace {

using updater_test::InstallationImage;
using updater_test::UpdateInstallationFixture;

// The calls through which the updater changes files; glibc uses some of each pair.
const std::vector<std::string> FILE_CHANGING_CALLS{
    "openat", "write",  "rename", "renameat", "renameat2", "link",   "linkat",   "unlink",    "unlinkat",
    "mkdir",  "mkdirat", "rmdir", "fsync",    "fchmod",    "chmod",  "fchmodat", "ftruncate",
};

// Past this many runs of one call the performer is taken to loop.
constexpr int MAX_CALLS_OF_ONE_KIND = 2000;

// An update that replaces the program, deletes a file, adds one in a new folder and moves the
// settings into a new folder, as a release may.
void set_up_update(UpdateInstallationFixture& fixture) {
    fixture.install("torvix-teases.dat", "catalogue", UpdateInstallationFixture::PLAIN);
    fixture.replace("torvix", "program 1.1");
    fixture.add_deletion("data.txt");
    fixture.add_new("extra/new.txt", "new");
    fixture.add_rename("user-config.json", "conf/settings.json");
    fixture.write_sequence();
}

enum class RunEnd { COMPLETED, FAILED, KILLED };

struct PerformerRun {
    RunEnd end = RunEnd::FAILED;
    // What the performer and strace wrote.
    std::string output;
};

// Runs the performer under strace, killed before the `call_number`th call of `call` (none when
// 0); with `links_fail`, every hard link fails as on a file system that has none.
PerformerRun perform(const UpdateInstallationFixture& fixture, const std::string& call, int call_number, bool links_fail) {
    // The leak checker cannot run under a tracer; the performer's leaks are checked in process.
    std::string command = "ASAN_OPTIONS=detect_leaks=0 strace -f -o /dev/null -e trace=" + call + ",link,linkat";
    if (call_number > 0) command += " -e inject=" + call + ":signal=KILL:when=" + std::to_string(call_number);
    if (links_fail && call != "link" && call != "linkat") command += " -e inject=link,linkat:error=EPERM";
    const std::filesystem::path output = fixture.scratch / "performer-output.txt";
    command += " " TORVIX_UPDATE_PERFORMER " " + fixture.sequence_file().string() + " >" + output.string() + " 2>&1";
    const int status = std::system(command.c_str());
    PerformerRun run{.end = RunEnd::FAILED, .output = fixture.scratch.read(output)};
    if (WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGKILL)) {
        run.end = RunEnd::KILLED;
    } else if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        run.end = RunEnd::COMPLETED;
    }
    return run;
}

bool strace_can_trace() {
    return std::system("strace -f -o /dev/null true >/dev/null 2>&1") == 0;
}

class PerformUpdateKillTest : public ::testing::TestWithParam<bool> {};

TEST_P(PerformUpdateKillTest, AKillBeforeAnyFileOperationLeavesTheOldOrTheNewInstallation) {
    ASSERT_TRUE(strace_can_trace()) << "strace must be installed and allowed to trace";
    const bool links_fail = GetParam();
    InstallationImage before;
    InstallationImage after;
    {
        UpdateInstallationFixture fixture;
        set_up_update(fixture);
        before = fixture.image(false);
        const PerformerRun run = perform(fixture, "openat", 0, links_fail);
        ASSERT_EQ(run.end, RunEnd::COMPLETED) << run.output;
        after = fixture.image(false);
        ASSERT_NE(after, before);
        ASSERT_EQ(after.at("conf/settings.json"), before.at("user-config.json"));
    }
    int kills = 0;
    for (const std::string& call : FILE_CHANGING_CALLS) {
        for (int call_number = 1;; ++call_number) {
            ASSERT_LT(call_number, MAX_CALLS_OF_ONE_KIND) << call;
            SCOPED_TRACE(call + " #" + std::to_string(call_number));
            UpdateInstallationFixture fixture;
            set_up_update(fixture);
            const PerformerRun run = perform(fixture, call, call_number, links_fail);
            if (run.end != RunEnd::KILLED) {
                // Fewer calls than the number: the update ran to its end.
                EXPECT_EQ(run.end, RunEnd::COMPLETED) << run.output;
                EXPECT_EQ(fixture.image(false), after);
                break;
            }
            ++kills;
            testing::RecordingProgressDisplay display;
            const updater_test::WorkingDirectoryChange in_application(fixture.root());
            const auto [result, command_line] = startup({}, display);
            EXPECT_EQ(result.exit_code, 0) << display.fatal.text();
            EXPECT_TRUE(result.run_main_application);
            const InstallationImage image = fixture.image(false);
            EXPECT_TRUE(image == before || image == after) << display.normal.text() << display.warning.text();
            if (::testing::Test::HasFailure()) return;
        }
    }
    EXPECT_GT(kills, 20) << "the update should have made many file operations";
}

INSTANTIATE_TEST_SUITE_P(FileSystems, PerformUpdateKillTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("WithoutHardLinks") : std::string("WithHardLinks");
                         });

}  // namespace
}  // namespace torvix
