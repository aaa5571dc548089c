/*
 * Runs perform_update on sequences built in memory against real files in a scratch directory, and
 * checks what becomes of the files as well as the lines and errors that come out. The tests put
 * files on disk, add entries to the fixture's sequence, run it, and then look at the disk, the
 * normal printer or the error text. Entries collect in that one sequence, so they have to be added
 * before the run, and a second run in the same test takes the earlier entries along. The two table
 * tests build a fresh sequence for each case instead, so that no case inherits entries from the
 * one before.
 */
#include "client/updater/perform_update.hpp"

#include <gtest/gtest.h>

#include "client/updater/updater_test_support.hpp"
#include "common/output/print/capturing_printer.hpp"

namespace torvix {
namespace {

using updater_test::lines_of;
using updater_test::ScratchDirectory;

// An installation under "app" and its update's temporary directory "temp", with a sequence
// to fill in and printers to read.
class PerformUpdateTest : public ::testing::Test {
protected:
    // Both directories exist before the sequence points at them, so that a test about a missing
    // file fails on that file and not on its folder.
    PerformUpdateTest() {
        std::filesystem::create_directories(root());
        std::filesystem::create_directories(temp());
        sequence.set_root_directory(root());
        sequence.set_temp_directory(temp());
    }

    [[nodiscard]] std::filesystem::path root() const { return scratch / "app"; }
    [[nodiscard]] std::filesystem::path temp() const { return scratch / "temp"; }
    // Deletion lines and most error texts show a file as a quoted full path, which this builds:
    // with the root /s/app, "a" becomes '/s/app/a'. The progress lines of moves, emplacements and
    // attributes show the relative name and do without it.
    [[nodiscard]] std::string at(const std::string& filename) const { return "'" + (root() / filename).string() + "'"; }

    // Unless must_exist is set, a missing file is no error. Calls with the same priority end up in
    // one group: two deletions at priority 1 are printed under a single heading.
    void add_deletion(std::int64_t priority, const std::string& filename, bool must_exist = false) {
        DeleteFile& entry = sequence.add_delete_files_action(priority).add_file();
        entry.set_filename(filename);
        entry.set_must_exist(must_exist);
    }
    // Both names are relative to the root directory, and the folder of the new name need not exist
    // yet.
    void add_move(std::int64_t priority, const std::string& from, const std::string& to, bool must_exist = false) {
        MoveFile& entry = sequence.add_move_files_action(priority).add_file();
        entry.set_original_filename(from);
        entry.set_new_filename(to);
        entry.set_must_exist(must_exist);
    }
    // The source is the asset's name without its prefix, so "one" stands for temp/tvxu-one, while
    // the target is relative to the root directory.
    void add_emplacement(std::int64_t priority, const std::string& source, const std::string& target) {
        EmplaceFile& entry = sequence.add_emplace_files_action(priority).add_file();
        entry.set_source_filename(source);
        entry.set_target_filename(target);
    }
    // The setters are called only for true, so an entry with both flags false keeps the schema's
    // defaults, like one that never mentions them.
    void add_attribute(std::int64_t priority, const std::string& filename, bool is_executable, bool is_readonly) {
        SetFileAttribute& entry = sequence.add_set_files_attribute_action(priority).add_file();
        entry.set_filename(filename);
        if (is_executable) entry.set_is_executable(true);
        if (is_readonly) entry.set_is_readonly(true);
    }

    void perform() { perform_update(sequence, normal, warning); }
    // Only a PerformUpdateError is turned into text; another exception leaves the method and fails
    // the test. The words "no error" match none of the expected messages, so a run that succeeds
    // by surprise shows up in the comparison.
    std::string perform_error() {
        try {
            perform();
        } catch (const PerformUpdateError& error) {
            return error.what();
        }
        return "no error";
    }
    [[nodiscard]] std::vector<std::string> normal_lines() const { return lines_of(normal.text()); }

    ScratchDirectory scratch;
    UpdateSequenceSchema sequence;
    CapturingPrinter normal;
    CapturingPrinter warning;
};

// Priority decides first, and among equal priorities the kinds go in the order delete, move,
// emplace, attributes. In the third case the groups at 2 run before those at 10, which gives
// moving, attributes, removing, emplacing.
TEST_F(PerformUpdateTest, RunsTheKindsInTheirOrderWithinAscendingPriorities) {
    struct Case {
        std::int64_t delete_priority, move_priority, emplace_priority, attribute_priority;
        std::vector<std::string> headings;
    };
    const std::vector<Case> cases{
        {1, 2, 3, 4, {"Removing files", "Moving files", "Emplacing files", "Setting file attributes"}},
        {7, 7, 7, 7, {"Removing files", "Moving files", "Emplacing files", "Setting file attributes"}},
        {10, 2, 10, 2, {"Moving files", "Setting file attributes", "Removing files", "Emplacing files"}},
    };
    for (const auto& test_case : cases) {
        UpdateSequenceSchema case_sequence;
        case_sequence.set_root_directory(root());
        case_sequence.set_temp_directory(temp());
        // The groups stay empty on purpose of the check: a heading is expected for a group without
        // files too, so the order can be read without preparing files.
        static_cast<void>(case_sequence.add_delete_files_action(test_case.delete_priority));
        static_cast<void>(case_sequence.add_move_files_action(test_case.move_priority));
        static_cast<void>(case_sequence.add_emplace_files_action(test_case.emplace_priority));
        static_cast<void>(case_sequence.add_set_files_attribute_action(test_case.attribute_priority));
        CapturingPrinter case_normal;
        perform_update(case_sequence, case_normal, warning);
        std::vector<std::string> headings;
        for (const auto& line : lines_of(case_normal.text())) {
            // File lines are indented and drop out here. "Removing directories" belongs to the
            // deletion step and is no kind of its own, so it is left out of the comparison too.
            if (!line.starts_with(" ") && line != "Removing directories") headings.push_back(line);
        }
        EXPECT_EQ(headings, test_case.headings) << test_case.delete_priority;
    }
}

TEST_F(PerformUpdateTest, LowerPriorityEffectsComeFirst) {
    // Emplaced at 2, deleted at 10: the file is gone at the end.
    scratch.write("temp/tvxu-asset", "content");
    // Both entries touch the same file, so the end state reveals the order. Run the other way
    // round, the optional deletion would find nothing and the emplacement would leave file.txt
    // behind.
    add_emplacement(2, "asset", "file.txt");
    add_deletion(10, "file.txt");
    perform();
    EXPECT_FALSE(scratch.exists("app/file.txt"));
}

// Deleting bin/tools/x empties bin/tools, and only removing that empties bin, so the deeper folder
// has to go first. top.txt is not on disk and lies directly in the root, which is empty as well by
// the end and still has to stay.
TEST_F(PerformUpdateTest, PrunesDirectoriesLeftEmptyFromTheDeepestUp) {
    scratch.write("app/bin/tools/x", "x");
    add_deletion(1, "bin/tools/x");
    add_deletion(1, "top.txt");
    perform();
    EXPECT_EQ(normal_lines(), (std::vector<std::string>{"Removing files", "  Removing " + at("bin/tools/x"),
                                                        "  Removing " + at("top.txt"), "Removing directories",
                                                        "  Removing " + at("bin/tools"), "  Removing " + at("bin")}));
    EXPECT_FALSE(scratch.exists("app/bin"));
    EXPECT_TRUE(std::filesystem::is_directory(root()));
    EXPECT_EQ(warning.text(), "");
}

// keep.txt stops the climb: bin/tools is empty and goes, while bin is reported and kept. The
// folder of gone/y never existed and gets no line in the directory step.
TEST_F(PerformUpdateTest, LeavesPopulatedDirectories) {
    scratch.write("app/bin/tools/x", "x");
    scratch.write("app/bin/keep.txt", "keep");
    add_deletion(1, "bin/tools/x");
    add_deletion(1, "gone/y");
    perform();
    EXPECT_EQ(normal_lines(),
              (std::vector<std::string>{"Removing files", "  Removing " + at("bin/tools/x"), "  Removing " + at("gone/y"),
                                        "Removing directories", "  Removing " + at("bin/tools"),
                                        "  Leaving populated directory " + at("bin")}));
    EXPECT_TRUE(scratch.exists("app/bin/keep.txt"));
}

TEST_F(PerformUpdateTest, MissingFileToDeleteIsPassedOverUnlessItMustExist) {
    add_deletion(1, "missing.txt", false);
    perform();
    EXPECT_EQ(normal_lines()[1], "  Removing " + at("missing.txt"));

    add_deletion(1, "missing.txt", true);
    // The sequence still holds the optional entry from above, so this run takes both, and the
    // error comes from the one that must exist.
    EXPECT_EQ(perform_error(), "Failed to remove file " + at("missing.txt") + ": No such file or directory");
}

TEST_F(PerformUpdateTest, DeletesReadOnlyFiles) {
    scratch.write("app/locked.txt", "x");
    // The call replaces the whole mode by default, which leaves the file with the owner's read
    // permission and nothing else.
    std::filesystem::permissions(root() / "locked.txt", std::filesystem::perms::owner_read);
    add_deletion(1, "locked.txt", true);
    perform();
    EXPECT_FALSE(scratch.exists("app/locked.txt"));
}

TEST_F(PerformUpdateTest, MovesFilesAndPassesOverMissingOnes) {
    scratch.write("app/user-config.json", "{}");
    add_move(2, "user-config.json", "settings.json");
    add_move(2, "absent.json", "other.json");
    perform();
    EXPECT_EQ(scratch.read("app/settings.json"), "{}");
    EXPECT_FALSE(scratch.exists("app/user-config.json"));
    // The absent file gets its line too, so these lines tell what was asked for, not what was
    // moved.
    EXPECT_EQ(normal_lines(), (std::vector<std::string>{"Moving files", "  Move 'user-config.json' to 'settings.json'",
                                                        "  Move 'absent.json' to 'other.json'"}));
}

TEST_F(PerformUpdateTest, MovesFilesIntoFoldersThatAreNew) {
    scratch.write("app/user-variables.json", "{\"x\": \"1\"}");
    // Both vars and vars/user are missing. A rename creates no folders, so they have to be made
    // before it.
    add_move(2, "user-variables.json", "vars/user/user-variables.json", true);
    perform();
    EXPECT_EQ(scratch.read("app/vars/user/user-variables.json"), "{\"x\": \"1\"}");
    EXPECT_FALSE(scratch.exists("app/user-variables.json"));
}

TEST_F(PerformUpdateTest, MissingFileToMoveFailsWhenItMustExist) {
    add_move(2, "absent.json", "other.json", true);
    EXPECT_EQ(perform_error(), "Failed to rename file " + at("absent.json") + " to " + at("other.json") +
                                   ": No such file or directory");
}

TEST_F(PerformUpdateTest, EmplacesAssetsCreatingDirectoriesAndReplacingFiles) {
    // An asset that replaces an installed file must be named by its digest.
    const std::string second_digest = updater_test::sha3_224_hex("second");
    scratch.write("temp/tvxu-one", "first");
    scratch.write("temp/tvxu-" + second_digest, "second");
    scratch.write("app/old.txt", "old");
    // "one" is no digest, yet it is accepted because its target does not exist. old.txt does
    // exist, so the asset for it carries the digest of its content.
    add_emplacement(3, "one", "deep/new/dir/file.bin");
    add_emplacement(3, second_digest, "old.txt");
    perform();
    EXPECT_EQ(scratch.read("app/deep/new/dir/file.bin"), "first");
    EXPECT_EQ(scratch.read("app/old.txt"), "second");
    EXPECT_EQ(normal_lines(), (std::vector<std::string>{"Emplacing files", "  Emplacing 'deep/new/dir/file.bin'",
                                                        "  Emplacing 'old.txt'"}));
}

TEST_F(PerformUpdateTest, MissingAssetEndsTheUpdateBeforeWritingItsFile) {
    add_emplacement(3, "absent", "new.txt");
    EXPECT_EQ(perform_error(), "Asset '" + (temp() / "tvxu-absent").string() + "' for file " + at("new.txt") +
                                   " is unavailable: No such file or directory");
    EXPECT_FALSE(scratch.exists("app/new.txt"));
    // The heading is printed but no line for new.txt, so the asset is looked up before its file is
    // announced.
    EXPECT_EQ(normal_lines(), std::vector<std::string>{"Emplacing files"});
}

TEST_F(PerformUpdateTest, AttributeLinesNameWhatWasAsked) {
    for (const std::string name : {"plain", "program", "locked", "both"}) scratch.write("app/" + name, "x");
    // With neither flag set there is nothing to report, so plain gets no line below while the
    // other three do.
    add_attribute(4, "plain", false, false);
    add_attribute(4, "program", true, false);
    add_attribute(4, "locked", false, true);
    add_attribute(4, "both", true, true);
    perform();
    EXPECT_EQ(normal_lines(),
              (std::vector<std::string>{"Setting file attributes", "  Changed 'program' to executable",
                                        "  Changed 'locked' to read-only", "  Changed 'both' to executable,read-only"}));
    using std::filesystem::perms;
    EXPECT_NE(std::filesystem::status(root() / "program").permissions() & perms::owner_exec, perms::none);
    EXPECT_EQ(std::filesystem::status(root() / "locked").permissions() & perms::owner_write, perms::none);
}

// Attribute entries are given no must_exist choice here: a missing file is an error and not passed
// over.
TEST_F(PerformUpdateTest, AttributesOfAMissingFileFail) {
    add_attribute(4, "missing", true, false);
    EXPECT_EQ(perform_error(), "Failed to set attributes of file " + at("missing") + ": No such file or directory");
}

TEST_F(PerformUpdateTest, RefusesAssetNamesWithANul) {
    scratch.write("temp/tvxu-a", "asset");
    EmplaceFile& entry = sequence.add_emplace_files_action(3).add_file();
    // The length of 15 counts 6 characters, the NUL and 8 more after it. Without it the string
    // would end at the NUL and be just "tvxu-a", and the test would try a harmless name.
    entry.set_source_filename(std::string("tvxu-a\0/../../x", 15));
    entry.set_target_filename("a.txt");
    EXPECT_EQ(perform_error(), "Asset 'tvxu-a\\0/../../x' is outside the temporary directory");
    EXPECT_FALSE(scratch.exists("app/a.txt"));
}

TEST_F(PerformUpdateTest, RefusesFilesOutsideTheRootDirectory) {
    scratch.write("outside/victim.txt", "precious");
    scratch.write("temp/tvxu-a", "evil");
    // By its text link/victim.txt lies inside the root, but the link leads to the outside folder,
    // so a comparison of the names alone would accept it.
    std::filesystem::create_directory_symlink(scratch / "outside", root() / "link");
    using Adder = std::function<void(UpdateSequenceSchema&, const std::string&)>;
    // Each of these puts the tried name where its kind of entry reaches the disk: the file to
    // delete, the source of a move, the target of an emplacement, the file whose attributes
    // change.
    const Adder deletion = [](UpdateSequenceSchema& target, const std::string& name) {
        target.add_delete_files_action(1).add_file().set_filename(name);
    };
    const Adder move = [](UpdateSequenceSchema& target, const std::string& name) {
        MoveFile& entry = target.add_move_files_action(2).add_file();
        entry.set_original_filename(name);
        entry.set_new_filename("taken.txt");
    };
    const Adder emplacement = [](UpdateSequenceSchema& target, const std::string& name) {
        EmplaceFile& entry = target.add_emplace_files_action(3).add_file();
        // The asset tvxu-a exists, so the error has to come from the target's name.
        entry.set_source_filename("a");
        entry.set_target_filename(name);
    };
    const Adder attribute = [](UpdateSequenceSchema& target, const std::string& name) {
        SetFileAttribute& entry = target.add_set_files_attribute_action(4).add_file();
        entry.set_filename(name);
        entry.set_is_readonly(true);
    };
    struct Case {
        std::string filename;
        Adder add;
        std::string shown;  // the name in the message, when not the name itself
    };
    // Joining the root with an absolute path such as /etc/passwd gives that path alone in
    // std::filesystem, so the root does not hold it in. The lengths keep the bytes behind a NUL:
    // "sub", the NUL and "/../../outside" make 3 + 1 + 14 = 18.
    const std::vector<Case> cases{
        {"../outside/victim.txt", deletion, ""}, {"link/victim.txt", deletion, ""},
        {"/etc/passwd", deletion, ""},           {"link/victim.txt", move, ""},
        {"link/victim.txt", emplacement, ""},    {"link/victim.txt", attribute, ""},
        // The system stops reading a name at a NUL, so these would be opened as ".."; the NUL is
        // shown, so that the message is not cut short.
        {std::string("..\0x", 4), deletion, "..\\0x"},
        {std::string("x/../..\0/y", 10), move, "x/../..\\0/y"},
        {std::string("..\0", 3), emplacement, "..\\0"},
        {std::string("sub\0/../../outside", 18), attribute, "sub\\0/../../outside"},
    };
    for (const auto& [filename, add, shown_text] : cases) {
        const std::string shown = shown_text.empty() ? filename : shown_text;
        // A new sequence for each case keeps a refused entry from being run again, and refused
        // first, in the next one.
        UpdateSequenceSchema unsafe;
        unsafe.set_root_directory(root());
        unsafe.set_temp_directory(temp());
        add(unsafe, filename);
        try {
            perform_update(unsafe, normal, warning);
            // This records a failure without leaving the test, so the remaining names are still
            // tried.
            ADD_FAILURE() << filename;
        } catch (const PerformUpdateError& error) {
            EXPECT_EQ(std::string(error.what()),
                      "File '" + shown + "' is outside the application directory '" + root().string() + "'");
        }
    }
    // The content shows that the file was not deleted, moved away or overwritten. The write
    // permission checked next shows that the read-only attribute did not reach it through the
    // link.
    EXPECT_EQ(scratch.read("outside/victim.txt"), "precious");
    EXPECT_EQ(std::filesystem::status(scratch / "outside/victim.txt").permissions() & std::filesystem::perms::owner_write,
              std::filesystem::perms::owner_write);
    EXPECT_FALSE(scratch.exists("app/taken.txt"));
}

}  // namespace
}  // namespace torvix
