// Unlucky and hostile updates against a temporary installation: whatever goes wrong, the
// installation, the user's settings and variables and every file's mode end as they were, or
// the update completes.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>

#include "client/startup/startup.hpp"
#include "client/startup/startup_update_steps.hpp"
#include "client/updater/perform_update.hpp"
#include "client/updater/temp_directory.hpp"
#include "client/updater/update_installation_fixture.hpp"
#include "client/updater/update_journal.hpp"
#include "common/output/print/capturing_printer.hpp"
#include "common/system/directory_lock.hpp"
#include "support/recording_progress_display.hpp"

namespace torvix {
namespace {

using updater_test::UpdateInstallationFixture;
using Fixture = UpdateInstallationFixture;

// The arrange step adds its entries after the shared replacements of torvix and data.txt. The
// restoration value tells when the failure was met: NOT_NEEDED for an update refused before it
// changed anything, RESTORED for one that had to put files back.
struct FailureCase {
    std::string name;
    std::function<void(Fixture&)> arrange;
    std::string message_part;
    Restoration restoration;
};

// Runs each case on a fresh installation with an update that also changes the program and the
// data, and expects it to fail and leave everything as it was.
void expect_failures_leave_installation_intact(const std::vector<FailureCase>& cases) {
    for (const auto& test_case : cases) {
        SCOPED_TRACE(test_case.name);
        Fixture fixture;
        fixture.replace("torvix", "program 1.1");
        fixture.replace("data.txt", "data 1.1");
        fixture.add_executable("torvix");
        fixture.sequence.set_launch_filename("torvix");
        // Has to run before the image is taken: links, pipes and locked directories that a case
        // creates are part of the state the failed update must leave alone.
        test_case.arrange(fixture);
        const auto before = fixture.image();
        CapturingPrinter normal;
        CapturingPrinter warning;
        try {
            perform_update(fixture.sequence, normal, warning);
            ADD_FAILURE() << "the update was performed";
        } catch (const PerformUpdateError& error) {
            // Messages contain paths of the temporary installation, which differ from run to run,
            // so a fixed part of the text is looked for.
            EXPECT_NE(std::string(error.what()).find(test_case.message_part), std::string::npos) << error.what();
            EXPECT_EQ(error.restoration(), test_case.restoration) << error.restoration_detail();
        }
        EXPECT_EQ(fixture.image(), before) << normal.text();
        // A journal left behind would make the next start try to roll back an update that has
        // already been undone.
        EXPECT_FALSE(std::filesystem::exists(fixture.temp() / "tvxu-perform_journal.json"));
    }
}

// The replacements of torvix and data.txt come first in these updates, yet NOT_NEEDED is expected:
// the names of all entries have to be checked before the first file is written.
TEST(PerformUpdateFaults, BadNamesAreRefusedBeforeAnythingChanges) {
    // The case below captures this string by reference, so the cases must be run before the
    // function returns.
    const std::string long_component(300, 'x');
    std::vector<FailureCase> cases{
        {"trailing separator", [](Fixture& f) { f.add_new("lib/", "library"); }, "ends with a directory separator",
         Restoration::NOT_NEEDED},
        {"component of 300 bytes", [&](Fixture& f) { f.add_new("lib/" + long_component, "library"); },
         "is longer than 255 bytes", Restoration::NOT_NEEDED},
        {"path of 5,000 bytes",
         [](Fixture& f) {
             // Fifty components of 99 bytes and a separator make 5,000 bytes, and "file" brings
             // the name to 5,004. Each component stays under 255 bytes, so the length of the whole
             // path is what gets refused.
             std::string name;
             for (int i = 0; i < 50; ++i) name += std::string(99, 'd') + "/";
             f.add_new(name + "file", "deep");
         },
         "longer than 4,095 bytes", Restoration::NOT_NEEDED},
        {"path through the settings file", [](Fixture& f) { f.add_new("user-config.json/x", "x"); },
         "user-config.json' is not a directory", Restoration::NOT_NEEDED},
        {"path through a file written earlier",
         [](Fixture& f) {
             // Neither name is installed. The conflict lies between two entries of the same
             // update, so looking at the disk alone would not reveal it before the first write.
             f.add_new("plugins", "a file");
             f.add_new("plugins/a.so", "a plugin");
         },
         "under the file 'plugins'", Restoration::NOT_NEEDED},
        {"file where a directory is", [](Fixture& f) { f.add_new("docs", "not a directory"); }, "it is a directory",
         Restoration::NOT_NEEDED},
        {"path through a link to outside",
         [](Fixture& f) {
             // The link sits inside the installation and the name looks harmless as text; only
             // following the link shows that the write would land on a file elsewhere.
             f.scratch.write("outside/victim.txt", "precious");
             std::filesystem::create_directory_symlink(f.scratch / "outside", f.root() / "shared");
             f.add_new("shared/victim.txt", "evil");
         },
         "is outside the application directory", Restoration::NOT_NEEDED},
    };
    // The superuser may write anywhere.
    if (geteuid() != 0) {
        cases.push_back({"parent that can't be written",
                         [](Fixture& f) {
                             // Mode 0555 allows listing and entering the directory but not
                             // creating a file in it. The missing permission has to be noticed up
                             // front, not when the write fails.
                             std::filesystem::create_directory(f.root() / "locked");
                             std::filesystem::permissions(f.root() / "locked",
                                                          static_cast<std::filesystem::perms>(0555));
                             f.add_new("locked/new.txt", "new");
                         },
                         "is not writable", Restoration::NOT_NEEDED});
    }
    expect_failures_leave_installation_intact(cases);
}

TEST(PerformUpdateFaults, FailuresWhilePerformingPutTheChangedFilesBack) {
    expect_failures_leave_installation_intact({
        {"asset missing after two files were written", [](Fixture& f) { f.add_emplacement("gone", "extra.txt"); },
         "is unavailable", Restoration::RESTORED},
        {"new directories made before the failure",
         [](Fixture& f) {
             // Two directories, plugins and plugins/sub, are new here. Images include directories,
             // so putting files back is not enough: both must be removed again.
             f.add_new("plugins/sub/a.so", "plugin");
             f.add_emplacement("gone", "extra.txt");
         },
         "is unavailable", Restoration::RESTORED},
        {"attributes of a file that isn't there", [](Fixture& f) { f.add_executable("missing"); },
         "Failed to set attributes", Restoration::RESTORED},
    });
}

// A rename onto an existing name would silently replace that file on POSIX systems, so a taken
// name has to be refused beforehand. It counts as taken whether the file is installed or comes
// from an earlier entry of the same update.
TEST(PerformUpdateFaults, ConfigurationRenamesNeverReplaceAFile) {
    expect_failures_leave_installation_intact({
        {"settings onto the variables", [](Fixture& f) { f.add_rename("user-config.json", "user-variables.json"); },
         "the new name is already taken", Restoration::NOT_NEEDED},
        {"onto a file the update writes first",
         [](Fixture& f) {
             // No settings.json exists when the update begins; this entry would create it before
             // the rename runs. The check therefore has to take planned writes into account as
             // well as the disk.
             EmplaceFile& entry = f.sequence.add_emplace_files_action(1).add_file();
             entry.set_source_filename(f.add_asset("{}"));
             entry.set_target_filename("settings.json");
             f.add_rename("user-config.json", "settings.json");
         },
         "the new name is already taken", Restoration::NOT_NEEDED},
    });
}

TEST(PerformUpdateFaults, ARenameToAFreeNameMovesTheFile) {
    Fixture fixture;
    fixture.add_rename("user-config.json", "settings.json");
    const auto before = fixture.image();
    CapturingPrinter normal;
    perform_update(fixture.sequence, normal, normal);
    // The expected image moves the whole entry to the new name, so mode and content must both
    // survive the rename and nothing else may differ.
    auto expected = before;
    expected["settings.json"] = before.at("user-config.json");
    expected.erase("user-config.json");
    EXPECT_EQ(fixture.image(), expected);
}

TEST(PerformUpdateFaults, OnlyFilesAndLinksAreDeleted) {
    expect_failures_leave_installation_intact({
        {"directory with files",
         [](Fixture& f) {
             f.install("plugins/a.so", "plugin", Fixture::PLAIN);
             f.add_deletion("plugins");
         },
         "Failed to remove file '", Restoration::NOT_NEEDED},
        {"empty directory",
         [](Fixture& f) {
             std::filesystem::create_directory(f.root() / "cache");
             f.add_deletion("cache");
         },
         "it is a directory", Restoration::NOT_NEEDED},
        {"named pipe",
         [](Fixture& f) {
             // Opening a pipe for reading normally blocks until a writer appears, so its kind has
             // to be found out without opening it.
             ASSERT_EQ(mkfifo((f.root() / "pipe").c_str(), 0600), 0);
             f.add_deletion("pipe");
         },
         "it is not a regular file or a link", Restoration::NOT_NEEDED},
    });
}

TEST(PerformUpdateFaults, AssetsOverInstalledFilesMustMatchTheirDigest) {
    expect_failures_leave_installation_intact({
        {"asset altered after download",
         [](Fixture& f) {
             // The name is obtained for the original content and the file is then overwritten
             // under that name, which makes content and name disagree. The error must quote the
             // digest of what is really in the file.
             const std::string name = f.add_asset("readme 1.1");
             f.scratch.write(f.temp() / ("tvxu-" + name), "readme 1.1 with a payload");
             // Replacing a file takes a deletion followed by an emplacement. The mismatch is
             // reported with RESTORED, so the installed readme must come back as it was.
             f.add_deletion("docs/readme.txt");
             f.add_emplacement(name, "docs/readme.txt");
         },
         "integrity failure: Actual '" + updater_test::sha3_224_hex("readme 1.1 with a payload") + "'",
         Restoration::RESTORED},
        {"asset not named by a digest",
         [](Fixture& f) {
             // A name that is no digest gives nothing to compare the content with, so the asset is
             // refused for an installed target even though nobody altered it.
             f.scratch.write(f.temp() / "tvxu-plain-name", "anything");
             f.add_emplacement("plain-name", "user-variables.json");
         },
         "integrity failure", Restoration::RESTORED},
    });
}

// A release's update as the preparation writes it, performed; the modes the files end with.
TEST(PerformUpdateFaults, ReplacedFilesKeepTheirModeAndTheLaunchFileStaysRunnable) {
    using std::filesystem::perms;
    struct Case {
        std::string name;
        std::string filename;
        std::optional<perms> installed_mode;  // none: a new file
        bool exe;
        bool is_launch_file;
        perms expected_mode;
    };
    // A replaced file keeps the mode it was installed with, whether or not the update lists it as
    // executable. The launch file is the exception when it has no execute bits: launch.sh goes
    // from PLAIN to EXECUTABLE. One that can already be run is not widened, so 0750 stays 0750.
    const std::vector<Case> cases{
        {"program without exe", "torvix", Fixture::EXECUTABLE, false, true, Fixture::EXECUTABLE},
        {"program with exe", "torvix", Fixture::EXECUTABLE, true, true, Fixture::EXECUTABLE},
        {"group-only program", "torvix", static_cast<perms>(0750), false, true, static_cast<perms>(0750)},
        {"launch file installed without execute bits", "launch.sh", Fixture::PLAIN, false, true, Fixture::EXECUTABLE},
        {"new launch file without exe", "bin/torvix2", std::nullopt, false, true, Fixture::EXECUTABLE},
        {"read-only document", "docs/readme.txt", Fixture::READ_ONLY, false, false, Fixture::READ_ONLY},
        {"private data", "data.txt", Fixture::PRIVATE, false, false, Fixture::PRIVATE},
    };
    // Modes of newly created files depend on the umask: with 022, a request for 0777 gives 0755
    // and one for 0666 gives 0644. Fixing it makes the expected modes independent of the
    // environment. It belongs to the whole process, so it is put back after the loop for later
    // tests.
    const mode_t old_mask = umask(022);
    for (const auto& test_case : cases) {
        SCOPED_TRACE(test_case.name);
        Fixture fixture;
        // Installs the file with the mode under test, also over one the fixture already provides,
        // before the replacement is added.
        if (test_case.installed_mode) fixture.install(test_case.filename, "version 1.0", *test_case.installed_mode);
        if (test_case.installed_mode) {
            fixture.replace(test_case.filename, "version 1.1");
        } else {
            fixture.add_new(test_case.filename, "version 1.1");
        }
        if (test_case.exe) fixture.add_executable(test_case.filename);
        if (test_case.is_launch_file) fixture.sequence.set_launch_filename(test_case.filename);
        // Taken before the update and then changed in the one entry that may differ, so a changed
        // mode or content of another file fails the case too.
        auto expected = fixture.image();
        CapturingPrinter normal;
        perform_update(fixture.sequence, normal, normal);
        expected[test_case.filename] = {.kind = "file", .mode = test_case.expected_mode, .content = "version 1.1"};
        // The new file brings its directory with it. The entry of docs serves as the model of an
        // ordinary directory.
        if (!test_case.installed_mode) expected["bin"] = expected.at("docs");
        EXPECT_EQ(fixture.image(), expected) << normal.text();
    }
    umask(old_mask);
}

// Runs the update through the startup step instead of calling perform_update directly. A
// PerformUpdateError must end here as exit code 1 and a fatal message, with the restoration
// reported on the normal output.
TEST(PerformUpdateFaults, TheUpdateStepReportsTheFailureAndTheRestoration) {
    Fixture fixture;
    fixture.replace("torvix", "program 1.1");
    // No asset called "gone" exists, so the update fails after torvix was replaced and there is a
    // file to restore.
    fixture.add_emplacement("gone", "extra.txt");
    // The step is given a path and reads the sequence from disk, so it has to be written after the
    // last entry was added.
    fixture.write_sequence();
    const auto before = fixture.image();
    testing::RecordingProgressDisplay display;
    const StartupResult result = default_startup_update_steps().perform_update(fixture.sequence_file(), display);
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_TRUE(display.fatal.text().starts_with("Failed to perform update: Asset '")) << display.fatal.text();
    const auto lines = updater_test::lines_of(display.normal.text());
    EXPECT_TRUE(updater_test::contains_in_order(lines, {"Restoring files as they were before the update",
                                                        "  Restoring '" + (fixture.root() / "torvix").string() + "'",
                                                        "The files the update had changed were restored as they were"}))
        << display.normal.text();
    EXPECT_EQ(fixture.image(), before);
}

// A journal that can't be used must never make every later start fail: the start goes on, and
// the user is told where the update lies, where the files as they were are kept and what to do.
TEST(PerformUpdateFaults, AJournalThatCantBeUsedLeavesTheStartGoingWithWhatToDo) {
    const std::string outside_file = "outside.txt";
    struct Case {
        std::string name;
        std::string journal;
        std::string reason_part;
    };
    // The first journal is JSON that breaks off after a key. The second is well formed, but its
    // root is the scratch directory, where outside.txt lies; "absent" means the file did not exist
    // before the update, so following the entry would delete it.
    const std::vector<Case> cases{
        {"damaged", "{\"format\": ", "can't be read"},
        // Planted: it would delete a file of another folder.
        {"another installation's",
         "{\"directories\": [], \"files\": [{\"filename\": \"outside.txt\", \"state\": \"absent\"}], "
         "\"format\": 1, \"rootDirectory\": \"ROOT\"}",
         "not its installation"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture fixture;
        fixture.scratch.write(outside_file, "someone else's");
        std::string journal = c.journal;
        // The scratch path is known only once the fixture exists, hence the placeholder of four
        // characters. The damaged journal does not contain it and is written as it stands.
        if (const auto at = journal.find("ROOT"); at != std::string::npos) {
            journal.replace(at, 4, fixture.scratch.path().string());
        }
        fixture.scratch.write(fixture.temp() / "tvxu-perform_journal.json", journal);
        // The warning has to quote this path, so that the user knows which archive holds the
        // earlier files.
        fixture.scratch.write(fixture.temp() / "tvxu-backup_archive.txt", "/backups/2024-03-05_main_1.2.0.zip");
        const auto before = fixture.image();
        testing::RecordingProgressDisplay display;
        const updater_test::WorkingDirectoryChange in_application(fixture.root());
        const auto [result, command_line] = startup({}, display);
        // A journal that can't be used is a warning and not a fatal error: the exit code stays 0
        // and the main application still runs.
        EXPECT_EQ(result.exit_code, 0);
        EXPECT_TRUE(result.run_main_application);
        EXPECT_EQ(display.fatal.text(), "");
        const std::string warning = display.warning.text();
        EXPECT_TRUE(warning.starts_with("Failed to roll back the interrupted update in '" + fixture.temp().string() +
                                        "': Update journal '"))
            << warning;
        EXPECT_NE(warning.find(c.reason_part), std::string::npos) << warning;
        EXPECT_NE(warning.find("Restore them from the backup archive '/backups/2024-03-05_main_1.2.0.zip'"),
                  std::string::npos)
            << warning;
        EXPECT_NE(warning.find("then delete the folder '" + fixture.temp().string() + "'"), std::string::npos)
            << warning;
        EXPECT_EQ(fixture.image(), before);
        EXPECT_EQ(fixture.scratch.read(outside_file), "someone else's");
        EXPECT_TRUE(std::filesystem::exists(fixture.temp() / "tvxu-perform_journal.json")) << "kept for the user";
    }
}

// On a file system without hard links the saved files are copies. A roll-back then puts back only
// what the update changed: a file it never replaced stays the very same file.
TEST(PerformUpdateFaults, ARollBackFromCopiesLeavesUnchangedFilesAlone) {
    Fixture fixture;
    fixture.install("kept.txt", "kept", Fixture::PLAIN);
    fixture.install("changed.txt", "before", Fixture::PLAIN);
    const TempDirectory temp(fixture.temp());
    // The journal has to be recorded before the files are touched, because it saves them as they
    // are at this moment.
    const UpdateJournal journal = UpdateJournal::record(fixture.root(), temp, {"kept.txt", "changed.txt"});
    // Make the saved files copies rather than second names, as such a file system does.
    for (const auto& entry : std::filesystem::directory_iterator(fixture.temp())) {
        if (!entry.path().filename().string().starts_with("tvxu-rollback-")) continue;
        const std::string content = fixture.scratch.read(entry.path());
        // Removing the name first is essential. Writing to the existing name would go into the
        // file it shares with the installed one, and the two would remain a single file.
        std::filesystem::remove(entry.path());
        fixture.scratch.write(entry.path(), content);
    }
    // Content can't show whether kept.txt was rewritten with the same bytes. A changed inode
    // number reveals that another file has taken its place.
    const auto kept_inode = [&] {
        struct stat status {};
        ::stat((fixture.root() / "kept.txt").c_str(), &status);
        return status.st_ino;
    };
    const auto inode_before = kept_inode();
    // Stands for the temporary file of a write that was cut short: the target's name followed by
    // ".tmp-" and a suffix. It isn't among the recorded names, yet the roll-back must remove it.
    fixture.scratch.write(fixture.root() / "changed.txt.tmp-AbC123", "half a write");
    // Removing before writing makes changed.txt a new file, as a replacement does, and not the old
    // file with other content.
    std::filesystem::remove(fixture.root() / "changed.txt");
    fixture.scratch.write(fixture.root() / "changed.txt", "after");

    CapturingPrinter printer;
    journal.roll_back(printer);
    EXPECT_EQ(kept_inode(), inode_before);
    EXPECT_EQ(fixture.scratch.read(fixture.root() / "changed.txt"), "before");
    EXPECT_FALSE(std::filesystem::exists(fixture.root() / "changed.txt.tmp-AbC123")) << "the killed write's leftover";
    // The output must name only files that were really put back, so an untouched file doesn't
    // appear in it.
    EXPECT_EQ(printer.text().find("kept.txt"), std::string::npos) << printer.text();
    EXPECT_NE(printer.text().find("  Restoring '" + (fixture.root() / "changed.txt").string() + "'"),
              std::string::npos)
        << printer.text();
}

TEST(PerformUpdateFaults, AnUpdateThatAnotherProcessPerformsIsLeftAlone) {
    Fixture fixture;
    fixture.replace("torvix", "program 1.1");
    // A journal normally tells a start to roll back. Here the update is still running, so the lock
    // has to be noticed before the journal is acted on, and the journal must survive both attempts
    // below.
    fixture.scratch.write(fixture.temp() / "tvxu-perform_journal.json", "{}");
    const auto before = fixture.image();
    // A lock taken through another descriptor conflicts as another process's would.
    const auto lock = DirectoryLock::try_acquire(fixture.temp());
    ASSERT_TRUE(lock.has_value());

    CapturingPrinter normal;
    try {
        perform_update(fixture.sequence, normal, normal);
        ADD_FAILURE() << "performed";
    } catch (const PerformUpdateError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "The update in '" + fixture.temp().string() + "' is being performed by another process");
    }
    testing::RecordingProgressDisplay display;
    const updater_test::WorkingDirectoryChange in_application(fixture.root());
    const auto [result, command_line] = startup({}, display);
    // Unlike a journal that can't be used, a running update stops the start: the main application
    // must not run while its files are being replaced.
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_FALSE(result.run_main_application);
    EXPECT_EQ(display.fatal.text(), "An update is being performed in '" + fixture.temp().string() +
                                        "'; start the application again when it has finished\n");
    EXPECT_EQ(fixture.image(), before);
    EXPECT_TRUE(std::filesystem::exists(fixture.temp() / "tvxu-perform_journal.json"));
}

// The child performs the update with a limit on file sizes, so the system ends it in the
// middle of writing the large file, after the smaller ones were replaced.
constexpr rlim_t CHILD_FILE_SIZE_LIMIT = rlim_t{1} << 20;

// Returns once the child is dead, leaving its half-done update on disk for the caller. The limits
// and the signal setting are made after the fork, so they don't affect the test process.
void perform_in_child_killed_mid_write(const Fixture& fixture) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        const rlimit no_core{0, 0};
        // The default action of SIGXFSZ dumps core. A limit of 0 keeps a core file from being
        // written.
        setrlimit(RLIMIT_CORE, &no_core);
        // The limit is 1,048,576 bytes and the large file has 2,097,152. The write that reaches
        // the limit is cut short there, and the next one raises the signal.
        const rlimit file_size{CHILD_FILE_SIZE_LIMIT, CHILD_FILE_SIZE_LIMIT};
        setrlimit(RLIMIT_FSIZE, &file_size);
        // If the signal were ignored, the write would fail with an error instead. The child could
        // then clean up after itself, and no interrupted update would be left.
        std::signal(SIGXFSZ, SIG_DFL);
        CapturingPrinter normal;
        try {
            perform_update(fixture.sequence, normal, normal);
        } catch (...) {
            // _exit runs no destructors or exit handlers, so the child's copy of the fixture can't
            // delete the directories the parent still needs. Letting the exception out would have
            // the child carry on with the parent's tests.
            _exit(2);
        }
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // A child that finished (0) or caught an exception (2) was not killed, and the rest of the
    // test would then prove nothing.
    ASSERT_TRUE(WIFSIGNALED(status)) << "child ended with " << status;
    EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
}

TEST(PerformUpdateFaults, TheNextStartAfterAKilledUpdateRollsBackOrFinishesIt) {
    struct Case {
        std::string name;
        bool performs_again;  // restarted with the sequence, or started normally
    };
    const std::string large_data(CHILD_FILE_SIZE_LIMIT * 2, 'L');
    for (const auto& test_case : std::vector<Case>{{"normal start", false}, {"perform again", true}}) {
        SCOPED_TRACE(test_case.name);
        Fixture fixture;
        // Installed small first, so that the later entry replaces an existing file and its old
        // content shows whether the replacement happened.
        fixture.install("torvix-teases.dat", "small catalogue", Fixture::PLAIN);
        fixture.replace("torvix", "program 1.1");
        // Into a folder that is new, as a release may move a settings file.
        fixture.add_rename("user-config.json", "conf/settings.json");
        // The position matters: the program and the settings come before this entry and are done
        // when the child dies, while extra/new.txt comes after it and has not been reached.
        fixture.replace("torvix-teases.dat", large_data);
        fixture.add_new("extra/new.txt", "new");
        fixture.sequence.set_launch_filename("launch.sh");
        fixture.write_sequence();
        const auto before = fixture.image();

        perform_in_child_killed_mid_write(fixture);
        // Half done: the program was replaced, the settings renamed, the catalogue not yet.
        const auto half_done = fixture.image(false);
        // Proves that the kill came midway. The catalogue still has its old content although the
        // child died writing the new data, so the data is not written into the target directly.
        EXPECT_EQ(half_done.at("torvix").content, "program 1.1");
        EXPECT_TRUE(half_done.contains("conf/settings.json"));
        EXPECT_EQ(half_done.at("torvix-teases.dat").content, "small catalogue");

        testing::RecordingProgressDisplay display;
        const updater_test::WorkingDirectoryChange in_application(fixture.root());
        // Given the sequence again, the start first undoes the half-done update and then performs
        // all of it from the beginning. Continuing from the middle would trip over the settings
        // file that has already moved.
        if (test_case.performs_again) {
            const auto [result, command_line] =
                startup({"--perform-update", fixture.sequence_file().string()}, display);
            EXPECT_EQ(result.exit_code, 0) << display.fatal.text();
            auto expected = before;
            expected["torvix"].content = "program 1.1";
            expected["conf"] = before.at("docs");
            expected["conf/settings.json"] = before.at("user-config.json");
            expected.erase("user-config.json");
            expected["torvix-teases.dat"].content = large_data;
            expected["extra"] = before.at("docs");
            expected["extra/new.txt"] = {.kind = "file", .mode = Fixture::PLAIN, .content = "new"};
            EXPECT_EQ(fixture.image(false), expected);
        } else {
            // A start without the sequence can't finish the update, so it must bring back the old
            // files and then run the application.
            const auto [result, command_line] = startup({}, display);
            EXPECT_EQ(result.exit_code, 0) << display.fatal.text();
            EXPECT_TRUE(result.run_main_application);
            EXPECT_EQ(fixture.image(false), before);
            EXPECT_EQ(display.warning.text(),
                      "An update was interrupted; the files it had changed were restored as they were before it\n");
            EXPECT_FALSE(std::filesystem::exists(fixture.temp())) << "the killed update's folder is of no more use";
        }
        // Both ways of starting roll back first, so these lines are expected in either case.
        EXPECT_TRUE(
            updater_test::contains_in_order(updater_test::lines_of(display.normal.text()),
                                            {"Rolling back the interrupted update in '" + fixture.temp().string() + "'",
                                             "Restoring files as they were before the update"}));
        EXPECT_FALSE(std::filesystem::exists(fixture.temp() / "tvxu-perform_journal.json"));
    }
}

// The folder of an update that was prepared and then never performed (a killed preparation or
// restart) goes at a later start, once it is old enough not to belong to an update about to run.
TEST(PerformUpdateFaults, LeftoverUpdateFoldersAreRemovedOnceOld) {
    for (const bool is_old : {false, true}) {
        SCOPED_TRACE(is_old ? "old" : "young");
        Fixture fixture;
        fixture.replace("torvix", "program 1.1");
        fixture.write_sequence();
        // Sets the folder's time back an hour, which is enough to count as old. This must come
        // after write_sequence, since creating a file in a directory renews the directory's
        // modification time.
        if (is_old) {
            std::filesystem::last_write_time(fixture.temp(),
                                             std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
        }
        testing::RecordingProgressDisplay display;
        const updater_test::WorkingDirectoryChange in_application(fixture.root());
        const auto [result, command_line] = startup({}, display);
        EXPECT_EQ(result.exit_code, 0);
        // No journal exists, so there is nothing to roll back and age alone decides: the young
        // folder stays for an update that may be about to run, the old one goes and its removal is
        // reported.
        EXPECT_EQ(std::filesystem::exists(fixture.temp()), !is_old);
        EXPECT_EQ(display.normal.text().find("Removed the leftover update folder '" + fixture.temp().string() + "'") !=
                      std::string::npos,
                  is_old)
            << display.normal.text();
    }
}

}  // namespace
}  // namespace torvix
