/*
 * Exercises an update's temp directory on the real file system, from creation through storing
 * files to removal. Stored files carry the "tvxu-" prefix, and destroy relies on it: it scans what
 * is on disk and deletes nothing unless each entry has the prefix and is a file or a link.
 * Separate tests cover the check that decides whether a path may be treated as such a directory,
 * and the helper that changes owner permission bits. Tests that create files do so below a scratch
 * directory, so that paths stay apart from real data.
 */
#include "client/updater/temp_directory.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

#include "client/updater/file_attributes.hpp"
#include "client/updater/updater_test_support.hpp"

namespace torvix {
namespace {

using updater_test::ScratchDirectory;

std::filesystem::perms permissions_of(const std::filesystem::path& path) {
    return std::filesystem::status(path).permissions();
}

// Neither the constructor nor path_of needs the directory to exist; the result is put together
// from the names alone.
TEST(TempDirectory, PathOfPrefixesTheName) {
    const TempDirectory directory("/some/dir");
    EXPECT_EQ(directory.path(), "/some/dir");
    EXPECT_EQ(directory.path_of("update_sequence.json"), "/some/dir/tvxu-update_sequence.json");
}

TEST(TempDirectory, StoreFileWritesThePrefixedFileAndItsExecutableFlag) {
    const ScratchDirectory scratch;
    TempDirectory directory(scratch.path());
    directory.store_file("plain", "one");
    directory.store_file("program", "two", true);
    // Storing a name again replaces the content, so the file ends as "three" and not "onethree".
    directory.store_file("plain", "three");
    EXPECT_EQ(scratch.read("tvxu-plain"), "three");
    EXPECT_EQ(scratch.read("tvxu-program"), "two");
    using std::filesystem::perms;
    // Only the owner's execute bit is compared, because the other bits of a new file can depend on
    // the umask.
    EXPECT_EQ(permissions_of(scratch / "tvxu-plain") & perms::owner_exec, perms::none);
    EXPECT_NE(permissions_of(scratch / "tvxu-program") & perms::owner_exec, perms::none);
}

TEST(TempDirectory, StoreFileRefusesDirectoryComponents) {
    const ScratchDirectory scratch;
    TempDirectory directory(scratch.path());
    // The separator appears in the middle, after a parent step, at the start and at the end. The
    // last form names no nested file but is refused as well.
    for (const std::string name : {"sub/file", "../escape", "/absolute", "trailing/"}) {
        try {
            directory.store_file(name, "x");
            FAIL() << name;
        } catch (const TempDirectoryError& error) {
            EXPECT_EQ(std::string(error.what()),
                      "Temporary filename '" + name + "' may not contain directory components");
        }
    }
    // A refused name must leave nothing behind, not even an empty file.
    EXPECT_TRUE(std::filesystem::is_empty(scratch.path()));
}

TEST(TempDirectory, StoreFileReportsAnUnwritableDirectory) {
    // Constructing the object on a missing directory succeeds; the error appears only when a file
    // is stored.
    TempDirectory directory("/nonexistent-torvix-directory");
    try {
        directory.store_file("asset", "x");
        FAIL();
    } catch (const TempDirectoryError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Unable to store file '/nonexistent-torvix-directory/tvxu-asset': No such file or directory");
    }
}

TEST(TempDirectory, DestroyRemovesPrefixedFilesAndTheDirectory) {
    const ScratchDirectory scratch;
    // A directory below the scratch one is used because destroy removes the directory itself along
    // with its files.
    const auto path = scratch / "update-temp-x";
    std::filesystem::create_directory(path);
    TempDirectory directory(path);
    directory.store_file("a", "1");
    directory.store_file("b", "2", true);
    directory.destroy();
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(TempDirectory, DestroyRefusesAForeignFileAndLeavesTheDirectory) {
    const ScratchDirectory scratch;
    const auto path = scratch / "update-temp-x";
    std::filesystem::create_directory(path);
    TempDirectory directory(path);
    directory.store_file("a", "1");
    // Written without going through the TempDirectory, which shows that destroy looks at the
    // entries on disk rather than at a list of what it stored.
    scratch.write("update-temp-x/notes.txt", "mine");
    try {
        directory.destroy();
        FAIL();
    } catch (const TempDirectoryError& error) {
        EXPECT_EQ(std::string(error.what()), "Refusing to delete temp file '" + (path / "notes.txt").string() +
                                                 "' because it doesn't start with 'tvxu-'");
    }
    EXPECT_TRUE(scratch.exists("update-temp-x/notes.txt"));
    EXPECT_TRUE(std::filesystem::is_directory(path));
}

// Every entry is checked before the first deletion: a refusal leaves the updater's files too.
TEST(TempDirectory, DestroyChecksEveryEntryBeforeDeletingAny) {
    // add_entry receives the scratch directory because each case gets a fresh one. reason is just
    // the end of the message, as the front contains a path that differs between cases.
    struct Case {
        std::string name;
        std::function<void(const ScratchDirectory&)> add_entry;
        std::string reason;
    };
    // The directory and the FIFO both carry the prefix, so they pass the name check and are
    // refused for their type. ASSERT_EQ returns from the enclosing function without a value, which
    // works here because the lambda returns void.
    const std::vector<Case> cases{
        {"foreign file", [](const ScratchDirectory& s) { s.write("update-temp-x/notes.txt", "mine"); },
         "notes.txt' because it doesn't start with 'tvxu-'"},
        {"prefixed directory",
         [](const ScratchDirectory& s) { s.write("update-temp-x/tvxu-dir/inner.txt", "inner"); },
         "tvxu-dir' because it is not a file"},
        {"prefixed FIFO",
         [](const ScratchDirectory& s) { ASSERT_EQ(mkfifo((s / "update-temp-x/tvxu-fifo").c_str(), 0600), 0); },
         "tvxu-fifo' because it is not a file"},
    };
    for (const auto& test_case : cases) {
        SCOPED_TRACE(test_case.name);
        const ScratchDirectory scratch;
        const auto path = scratch / "update-temp-x";
        std::filesystem::create_directory(path);
        TempDirectory directory(path);
        // Directory iteration has no guaranteed order. With four good files beside the bad entry,
        // code that deleted while it checked would probably remove at least one before reaching
        // the refusal.
        for (const char* name : {"a", "b", "c", "d"}) directory.store_file(name, name);
        test_case.add_entry(scratch);
        try {
            directory.destroy();
            // Unlike FAIL, this does not leave the test, so the files are still checked and the
            // remaining cases still run.
            ADD_FAILURE() << "destroyed";
        } catch (const TempDirectoryError& error) {
            EXPECT_TRUE(std::string(error.what()).ends_with(test_case.reason)) << error.what();
        }
        for (const char* name : {"a", "b", "c", "d"}) EXPECT_EQ(scratch.read("update-temp-x/tvxu-" + std::string(name)), name);
    }
}

TEST(TempDirectory, DestroyRemovesALinkButNotItsTarget) {
    const ScratchDirectory scratch;
    scratch.write("precious.txt", "keep");
    const auto path = scratch / "update-temp-x";
    std::filesystem::create_directory(path);
    // The link has the prefix and points to a file outside the directory. Destroy has to remove
    // the link itself without following it.
    std::filesystem::create_symlink(scratch / "precious.txt", path / "tvxu-link");
    TempDirectory(path).destroy();
    EXPECT_FALSE(scratch.exists("update-temp-x"));
    EXPECT_EQ(scratch.read("precious.txt"), "keep");
}

TEST(WhyNotUpdateTempDirectory, AcceptsOnlyATempDirectoryDirectlyInsideTheApplicationDirectory) {
    const ScratchDirectory scratch;
    scratch.write("app/update-temp-good/tvxu-a", "a");
    scratch.write("app/sub/update-temp-nested/tvxu-a", "a");
    scratch.write("app/other-dir/tvxu-a", "a");
    scratch.write("app/update-temp-file", "not a directory");
    scratch.write("elsewhere/update-temp-outside/tvxu-a", "a");
    // This link has an acceptable name and location, but it leads to a directory outside the
    // application, so following it would let destroy work elsewhere.
    std::filesystem::create_directory_symlink(scratch / "elsewhere/update-temp-outside", scratch / "app/update-temp-link");
    const auto app = scratch / "app";
    struct Case {
        std::filesystem::path directory;
        bool accepted;
    };
    // The accepted spellings all lead to the same directory: app/sub/../update-temp-good reduces
    // to app/update-temp-good, and a trailing slash makes no difference. The others fail on depth,
    // name, type, existence or location; the root and the empty path are refused too.
    const std::vector<Case> cases{
        {app / "update-temp-good", true},
        {app / "update-temp-good/", true},
        {app / "sub/../update-temp-good", true},
        {app / "sub/update-temp-nested", false},
        {app / "other-dir", false},
        {app / "update-temp-file", false},
        {app / "update-temp-link", false},
        {app / "update-temp-missing", false},
        {scratch / "elsewhere/update-temp-outside", false},
        {"/", false},
        {"", false},
    };
    for (const auto& [directory, accepted] : cases) {
        // An empty result means the directory is accepted; otherwise it holds the text of the
        // refusal.
        const auto refusal = why_not_update_temp_directory(directory, app);
        EXPECT_EQ(!refusal.has_value(), accepted) << directory << ": " << refusal.value_or("accepted");
    }
    // Relative names are taken from the working directory, which is the application directory.
    const updater_test::WorkingDirectoryChange change(app);
    EXPECT_EQ(why_not_update_temp_directory("update-temp-good", "."), std::nullopt);
    // The message repeats the application directory as it was passed, here '.', and not its
    // absolute form.
    EXPECT_EQ(why_not_update_temp_directory("../elsewhere/update-temp-outside", "."),
              "Not an update temp directory inside the application directory '.'");
}

TEST(TempDirectory, DestroyOfAMissingDirectoryFails) {
    const ScratchDirectory scratch;
    // A directory that is already gone is an error, not a removal that has nothing left to do.
    TempDirectory directory(scratch / "gone");
    try {
        directory.destroy();
        FAIL();
    } catch (const TempDirectoryError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Failed to delete temp directory '" + (scratch / "gone").string() + "': No such file or directory");
    }
}

TEST(TempDirectoryCreator, MakesUniqueOwnerOnlyDirectoriesWithAbsolutePaths) {
    const ScratchDirectory scratch;
    const TempDirectoryCreator creator(scratch.path());
    const auto first = creator.create();
    const auto second = creator.create();
    for (const auto* directory : {first.get(), second.get()}) {
        EXPECT_TRUE(directory->path().is_absolute());
        EXPECT_EQ(directory->path().parent_path(), scratch.path());
        EXPECT_TRUE(directory->path().filename().string().starts_with("update-temp-"));
        EXPECT_TRUE(std::filesystem::is_empty(directory->path()));
        // owner_all is 0700, so group and others can neither list the directory nor enter it.
        EXPECT_EQ(permissions_of(directory->path()), std::filesystem::perms::owner_all);
    }
    EXPECT_NE(first->path(), second->path());
}

TEST(TempDirectoryCreator, UsesTheWorkingDirectoryByDefault) {
    const ScratchDirectory scratch;
    const updater_test::WorkingDirectoryChange change(scratch.path());
    const auto directory = TempDirectoryCreator().create();
    // The working directory may be reported with its symlinks resolved while the scratch path
    // still contains them, so both sides are made canonical before comparing.
    EXPECT_EQ(std::filesystem::canonical(directory->path().parent_path()), std::filesystem::canonical(scratch.path()));
}

TEST(TempDirectoryCreator, ReportsWhyItCannotCreate) {
    const TempDirectoryCreator creator("/nonexistent-torvix-directory");
    try {
        // The cast shows that the result is dropped on purpose, since the call is expected to
        // throw.
        static_cast<void>(creator.create());
        FAIL();
    } catch (const TempDirectoryError& error) {
        EXPECT_EQ(std::string(error.what()), "Cannot create temp directory: No such file or directory");
    }
}

TEST(SetFileAttributes, ChangesOnlyTheOwnerBitsAskedForAndNamesTheRequest) {
    using std::filesystem::perms;
    struct Case {
        FileAttributeFlags flags;
        perms before;
        perms after;
        std::vector<std::string> words;
    };
    // Take the fourth case, 0664 to 0564: the owner's 6 gains execute and loses write, giving 5,
    // while the group's 6 and the others' 4 stay. Read-only therefore leaves the group's write bit
    // in place.
    const std::vector<Case> cases{
        {{.is_executable = false, .is_readonly = false}, perms(0644), perms(0644), {}},
        {{.is_executable = true, .is_readonly = false}, perms(0644), perms(0744), {"executable"}},
        {{.is_executable = false, .is_readonly = true}, perms(0644), perms(0444), {"read-only"}},
        {{.is_executable = true, .is_readonly = true}, perms(0664), perms(0564), {"executable", "read-only"}},
        // Already so: nothing changes, yet the words name the request.
        {{.is_executable = true, .is_readonly = false}, perms(0755), perms(0755), {"executable"}},
    };
    const ScratchDirectory scratch;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto path = scratch / ("file" + std::to_string(i));
        scratch.write(path.filename(), "x");
        // Sets the starting mode explicitly, because the mode of a freshly written file depends on
        // the umask.
        std::filesystem::permissions(path, cases[i].before);
        // The words come back in a fixed order, "executable" before "read-only", and the list is
        // empty when neither flag is set.
        EXPECT_EQ(set_file_attributes(path, cases[i].flags), cases[i].words) << i;
        EXPECT_EQ(permissions_of(path), cases[i].after) << i;
    }
}

// The standard filesystem_error reaches the caller here, not a TempDirectoryError, so a handler
// for the latter alone would not catch it.
TEST(SetFileAttributes, MissingFileRaisesThePlatformError) {
    const ScratchDirectory scratch;
    EXPECT_THROW(set_file_attributes(scratch / "missing", {.is_executable = true, .is_readonly = false}),
                 std::filesystem::filesystem_error);
}

}  // namespace
}  // namespace torvix
