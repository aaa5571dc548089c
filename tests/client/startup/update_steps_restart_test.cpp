// The whole restart protocol of an update, run with the real desktop application in a temporary
// installation on a private X server: prepare in this process, then hand over exactly as the
// application does, until the new application's main window opens.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <iostream>
#include <optional>
#include <thread>

#include "client/startup/desktop_release_fixture.hpp"
#include "client/updater/cached_remote_update_data.hpp"
#include "client/updater/prepare_update.hpp"
#include "client/updater/updater_test_support.hpp"
#include "common/internet/url_scraper_factory.hpp"
#include "common/output/print/capturing_printer.hpp"
#include "client/view/console_progress_display.hpp"
#include "support/x11_session.hpp"

namespace torvix {
namespace {

using updater_test::file_text;
using updater_test::lines_of;
using updater_test::LocalInstallation;
using updater_test::Release;
using updater_test::ScratchDirectory;

const std::filesystem::path& APPLICATION = updater_test::STRIPPED_APPLICATION;
// Generous: only a hung hand-over gets near it.
constexpr auto CHILD_LIMIT = std::chrono::minutes(3);

// Starts the application in `directory` with the arguments on the display; its output goes to
// `log_file`. Drives its windows until it ends (see drive_application).
x11_test::DrivenRun run_application(const std::string& display, const std::filesystem::path& directory,
                                    const std::string& arguments, const std::filesystem::path& log_file) {
    // The path is quoted but the arguments are not, so one string such as "--perform-update
    // missing.json" can carry several arguments.
    const pid_t pid = x11_test::start_application(display, directory.string(),
                                                  "'" + APPLICATION.string() + "' " + arguments, log_file.string());
    return x11_test::drive_application(pid, display, CHILD_LIMIT);
}

TEST(UpdateRestartProtocol, UpdatesTheInstallationThroughTheTemporaryCopyAndTheNewApplication) {
    const x11_test::XvfbServer x_server;
    ASSERT_FALSE(x_server.display().empty()) << "Xvfb did not start";
    const ScratchDirectory scratch;
    const std::filesystem::path install = scratch / "install";
    const std::filesystem::path server = scratch / "server";
    std::filesystem::create_directories(install);

    const auto [application_1_0, application_1_1] = updater_test::desktop_applications();
    // file_text() gives an empty string for an unreadable file; without this check the test would
    // install an empty program and fail much later.
    ASSERT_FALSE(application_1_0.empty());
    const std::string launcher(updater_test::DESKTOP_LAUNCHER);
    // These files must match both what install_release() writes and the names listed in the local
    // manifest below, since the update compares the installation with them.
    const Release release_1_0{"1.0.0",
                              {{"torvix", application_1_0, true},
                               {"launch.sh", launcher, true},
                               {"data.txt", "data 1.0"},
                               {"old.txt", "old"}},
                              {{1, "user-config.json"}},
                              {{"linux", "launch.sh"}}};
    // Covers one case per file: torvix and data.txt change, launch.sh stays the same, old.txt
    // disappears and extra/new.txt appears in a new subdirectory. The user file listed under 1
    // changes its name from user-config.json to settings.json.
    const Release release_1_1{"1.1.0",
                              {{"torvix", application_1_1, true},
                               {"launch.sh", launcher, true},
                               {"data.txt", "data 1.1"},
                               {"extra/new.txt", "new"}},
                              {{1, "settings.json"}},
                              {{"linux", "launch.sh"}}};
    updater_test::install_release(install, release_1_0);
    // User files are not core files, so install_release() does not write this one. Its exact text
    // identifies it later under the new name.
    scratch.write("install/user-config.json", "{\"format\": 1}");
    const std::string directory_url = updater_test::publish_releases(server, {release_1_0, release_1_1});
    const auto local = updater_test::load_local_manifest(updater_test::local_manifest_json(
        LocalInstallation{"main", "1.0.0", {"torvix", "launch.sh", "data.txt", "old.txt"}, {{1, "user-config.json"}}}));

    const UrlScraperFactory factory;
    CapturingPrinter printer;
    RemoteUpdateDataCache cache;
    const auto remote = CachedRemoteUpdateData::fetch(cache, directory_url, factory, printer, printer);
    ASSERT_TRUE(remote.has_value()) << printer.text();

    std::unique_ptr<RestartToPerformUpdateAction> action;
    std::filesystem::path temp_directory;
    // Declared outside the block because the parent still needs the PID and the temporary path
    // after the working directory change has ended.
    pid_t pid = -1;
    {
        // The application's directory is the working directory of every process of the update.
        const updater_test::WorkingDirectoryChange change(install);
        const LocalFileHasher hasher;
        const LocalFileTester tester;
        // The executable path is given explicitly because the running process is the test program,
        // not the installed torvix. The empty root directory goes with the working directory set
        // above.
        const UpdateStrategy strategy = determine_update_strategy(UpdateStrategyRequest{
            .root_directory = {},
            .requested_version = std::nullopt,
            .requested_variant_name = std::nullopt,
            .local_manifest = *local,
            .version_manifest = remote->version_manifest(),
            .asset_register = remote->update_directory().asset_register(),
            .file_hasher = hasher,
            .file_tester = tester,
            .executable_path_source = [&] { return install / "torvix"; },
        });
        const auto temp = TempDirectoryCreator().create();
        temp_directory = temp->path();
        action = prepare_update(PrepareUpdateArguments{
            .update_strategy = strategy,
            .backup_directory = "update-backup",
            .time_stamp = local_time_now(),
            .update_directory_url = directory_url,
            .asset_register = remote->update_directory().asset_register(),
            .temp_directory = *temp,
            .scraper_factory = factory,
            .printer = printer,
        });
        // The fork has to happen inside this block: the child inherits the installation as its
        // working directory, and relative names such as update-backup and ./launch.sh depend on
        // it.
        pid = fork();
        ASSERT_NE(pid, -1);
        if (pid == 0) {
            // Every process of the update shows its windows on the private display.
            x11_test::use_display(x_server.display());
            // Opened in the child only, so the test's own output is not redirected. Descriptors 1
            // and 2 survive each exec, which collects the output of the successive programs in one
            // log, in the order they ran.
            const int log = open((scratch / "restart.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(log, STDOUT_FILENO);
            dup2(log, STDERR_FILENO);
            ConsoleProgressDisplay display(std::cerr, false);
            // Replaces this process with the temporary copy; returns only if that fails.
            const int exit_code = action->perform_action(display);
            // Getting here means that the hand-over failed, so a result of 0 is turned into 99 to
            // keep it from passing as success. _exit() also skips the destructors of the scratch
            // directory and the X server, which belong to the parent.
            _exit(exit_code == 0 ? 99 : exit_code);
        }
    }
    // The new application ends when its main window is closed.
    const x11_test::DrivenRun run = x11_test::drive_application(pid, x_server.display(), CHILD_LIMIT);
    const std::string log = file_text(scratch / "restart.log");
    EXPECT_EQ(run.exit_code, 0) << log;
    // Exactly one main window over the whole run: the temporary copy that performs the update must
    // not open one of its own.
    EXPECT_EQ(run.main_windows_seen, std::vector<std::string>{"Torvix"}) << log;

    EXPECT_EQ(file_text(install / "torvix"), application_1_1);
    // Equal content says nothing about the mode bits, and the launcher could not start a file
    // without the execute bit.
    EXPECT_NE(std::filesystem::status(install / "torvix").permissions() & std::filesystem::perms::owner_exec,
              std::filesystem::perms::none);
    EXPECT_EQ(file_text(install / "data.txt"), "data 1.1");
    EXPECT_EQ(file_text(install / "extra/new.txt"), "new");
    EXPECT_EQ(file_text(install / "launch.sh"), launcher);
    EXPECT_FALSE(std::filesystem::exists(install / "old.txt"));
    // The old settings went to their new name; the new application wrote its own defaults.
    EXPECT_NE(file_text(install / "user-config.json").find("\"configVersion\""), std::string::npos);
    EXPECT_EQ(file_text(install / "settings.json"), "{\"format\": 1}");

    std::vector<std::filesystem::path> archives;
    for (const auto& entry : std::filesystem::directory_iterator(install / "update-backup")) archives.push_back(entry.path());
    // Fatal on a mismatch, because the lines below index archives[0].
    ASSERT_EQ(archives.size(), 1U);
    EXPECT_TRUE(archives[0].filename().string().ends_with("_main_1.0.0.zip")) << archives[0];
    // The backup holds the whole old release, including the unchanged launch.sh, plus the user
    // file under its old name. The comparison is order-sensitive: torvix comes first, the rest
    // follow alphabetically.
    EXPECT_EQ(updater_test::zip_entry_names(archives[0]),
              (std::vector<std::string>{"torvix", "data.txt", "launch.sh", "old.txt", "user-config.json"}));

    // The launcher echoes the arguments it received; the --no-load it adds itself goes only to
    // torvix and so is missing here.
    EXPECT_EQ(file_text(install / "launched-with.txt"), "--purge-temp-dir " + temp_directory.string() + "\n");
    // The temporary copy runs from this directory, so removing it is left to the new application,
    // which is told to by the argument checked above.
    EXPECT_FALSE(std::filesystem::exists(temp_directory)) << log;
    // The first two lines come from the forked child, the next two from the temporary copy and the
    // last from the new application. The copy's name starts with tvxu-, the prefix the purge
    // insists on before it deletes a file.
    EXPECT_TRUE(updater_test::contains_in_order(
        lines_of(log), {"Restarting application to perform update...",
                        "Launching POSIX '" + (temp_directory / "tvxu-torvix-update-torvix").string() + "'",
                        "Restarting application to complete update...", "Launching POSIX './launch.sh'",
                        "Purge temporary directory '" + temp_directory.string() + "'"}))
        << log;
}

// The update steps' failures, seen from outside: the exit codes of the real application, whose
// prompts are closed as soon as they show.
class UpdateStepExitCodes : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no application is started
    // without a display.
    void SetUp() override { ASSERT_FALSE(server.display().empty()) << "Xvfb did not start"; }

    // Runs in the scratch directory, so relative paths in the arguments refer to files written
    // with scratch.write(). An empty exit code equals no number and therefore fails the
    // comparisons in the tests. The full result stays in last_run for tests that also look at the
    // windows.
    std::optional<int> run(const std::string& arguments) {
        last_run = run_application(server.display(), scratch.path(), arguments, scratch / "log.txt");
        return last_run.exit_code;
    }
    [[nodiscard]] std::string log() const { return scratch.read("log.txt"); }

    x11_test::XvfbServer server;
    ScratchDirectory scratch;
    x11_test::DrivenRun last_run;
};

TEST_F(UpdateStepExitCodes, MissingSequenceFileEndsWithCodeOne) {
    EXPECT_EQ(run("--perform-update missing.json"), 1);
    EXPECT_TRUE(updater_test::contains_in_order(
        lines_of(log()), {"FATAL: Loading 'missing.json' failed: No such file or directory"}))
        << log();
}

// The sequence names no application to launch, so the run ends after the file changes with a
// warning instead of a hand-over. That still counts as success.
TEST_F(UpdateStepExitCodes, SequenceWithoutLaunchFileIsPerformedAndEndsWithCodeZero) {
    scratch.write("old.txt", "old");
    // The root "." resolves to the scratch directory, where old.txt lies; the temporary directory
    // is spliced in as a full path. The other action groups are present but empty.
    scratch.write("temp/tvxu-update_sequence.json",
                  R"({"format": 1, "rootDirectory": ".", "tempDirectory": ")" + (scratch / "temp").string() +
                      R"(", "deleteFilesActions": {"1": [{"filename": "old.txt", "mustExist": true}]},
                      "moveFilesActions": {}, "emplaceFilesActions": {}, "setFileAttributeActions": {}})");
    EXPECT_EQ(run("--perform-update temp/tvxu-update_sequence.json"), 0) << log();
    EXPECT_FALSE(scratch.exists("old.txt"));
    EXPECT_TRUE(updater_test::contains_in_order(
        lines_of(log()), {"Removing files", "Warning: There is no known new application that can be started"}))
        << log();
}

TEST_F(UpdateStepExitCodes, ForeignFileInAPurgedDirectoryEndsWithCodeOne) {
    scratch.write("update-temp-1/tvxu-a", "a");
    scratch.write("update-temp-1/notes.txt", "mine");
    scratch.write("update-temp-2/tvxu-b", "b");
    EXPECT_EQ(run("--purge-temp-dir update-temp-1 --purge-temp-dir update-temp-2"), 1);
    EXPECT_TRUE(scratch.exists("update-temp-1/notes.txt"));
    // One foreign name protects the whole directory: even tvxu-a, whose own name would pass, is
    // kept.
    EXPECT_TRUE(scratch.exists("update-temp-1/tvxu-a"));
    // The second directory holds only a deletable file, so its survival shows that the first
    // failure ends the purge.
    EXPECT_TRUE(scratch.exists("update-temp-2/tvxu-b"));
    EXPECT_TRUE(updater_test::contains_in_order(
        lines_of(log()), {"Purge temporary directory 'update-temp-1'",
                          "Warning: Couldn't purge directory 'update-temp-1': Refusing to delete temp file "
                          "'update-temp-1/notes.txt' because it doesn't start with 'tvxu-'"}))
        << log();
}

TEST_F(UpdateStepExitCodes, PurgedDirectoryIsGoneAndStartUpGoesOn) {
    scratch.write("update-temp-1/tvxu-a", "a");
    EXPECT_EQ(run("--purge-temp-dir update-temp-1"), 0) << log();
    EXPECT_FALSE(scratch.exists("update-temp-1"));
    // A purge without --perform-update is followed by a normal start; the exit code of 0 comes
    // after the main window has been closed.
    EXPECT_EQ(last_run.main_windows_seen, std::vector<std::string>{"Torvix"}) << log();
}

}  // namespace
}  // namespace torvix
