/*
 * Exercises whole-file reading, bounded reading and atomic replacement against a real directory on
 * disk. Most tests write a file, change its surroundings (its mode, a link, a second write) and
 * then compare content, permissions and directory entries. Failed reads are expected to return no
 * value and fill an error text, while failed writes are expected to throw std::system_error. The
 * tests rely on POSIX facilities such as FIFOs, umask and symbolic links.
 */
#include "common/util/file_io.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "common/system/process.hpp"
#include "common/util/regular_file_reader.hpp"

namespace torvix {
namespace {

// Gives each test an empty directory of its own, which is removed again when the test ends, so
// that tests can count directory entries exactly.
class FileIoTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // directories.
        directory_ = std::filesystem::temp_directory_path() / ("torvix-file-io-" + std::to_string(current_process_id()));
        // An earlier process with the same id may have ended before its TearDown, so leftovers go
        // first; remove_all accepts a path that does not exist.
        std::filesystem::remove_all(directory_);
        std::filesystem::create_directories(directory_);
    }
    void TearDown() override { std::filesystem::remove_all(directory_); }

    std::filesystem::path directory_;
};

TEST_F(FileIoTest, WritesAndReadsBytesExactly) {
    const auto path = directory_ / "data.bin";
    // The explicit length of 7 is needed because the text holds a null byte: built from the
    // pointer alone, the string would end after "a". The line ends and the byte 0xff show that
    // nothing is translated or decoded.
    const std::string content("a\0b\xff\n\r\n", 7);
    write_file_atomically(path, content);
    EXPECT_EQ(try_read_file(path), content);
    write_file_atomically(path, "second");
    EXPECT_EQ(try_read_file(path), "second");
    // Only the file itself is left: no temporary files beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(directory_), std::filesystem::directory_iterator{}), 1);
}

TEST_F(FileIoTest, AFileWrittenInPiecesTakesItsPlaceOnlyOnCommit) {
    const auto path = directory_ / "large.bin";
    // Counts what lies directly in the directory, so a temporary file beside the target shows up
    // as a second entry.
    const auto entry_count = [&] {
        return std::distance(std::filesystem::directory_iterator(directory_), std::filesystem::directory_iterator{});
    };
    write_file_atomically(path, "old");
    {
        // This writer goes out of scope without a commit, which must discard its two pieces and
        // remove the file they went to.
        AtomicFileWriter dropped(path);
        dropped.write("never ");
        dropped.write("committed");
        EXPECT_EQ(try_read_file(path), "old") << "the old file stays while the new one is written";
        EXPECT_EQ(entry_count(), 2) << "the new one is written beside it";
    }
    EXPECT_EQ(try_read_file(path), "old");
    EXPECT_EQ(entry_count(), 1) << "a dropped writer leaves nothing behind";

    AtomicFileWriter writer(path);
    // Three pieces of 100,000 bytes, filled with 'a', 'b' and 'c', make a lost, repeated or
    // swapped piece visible in the 300,000 bytes read back.
    for (int piece = 0; piece < 3; ++piece) writer.write(std::string(100'000, static_cast<char>('a' + piece)));
    writer.commit();
    EXPECT_EQ(try_read_file(path), std::string(100'000, 'a') + std::string(100'000, 'b') + std::string(100'000, 'c'));
    EXPECT_EQ(entry_count(), 1);
    EXPECT_THROW(writer.write("more"), std::system_error) << "nothing is written after the commit";
}

// The two failures are told apart only by the error text, which is the system's usual wording for
// a missing file and for a directory.
TEST_F(FileIoTest, MissingFilesAndDirectoriesAreNotReadable) {
    std::string error;
    EXPECT_EQ(try_read_file(directory_ / "missing", &error), std::nullopt);
    EXPECT_EQ(error, "No such file or directory");
    EXPECT_EQ(try_read_file(directory_, &error), std::nullopt);
    EXPECT_EQ(error, "Is a directory");
}

TEST_F(FileIoTest, AFailedWriteLeavesTheOldFile) {
    const auto path = directory_ / "kept.json";
    write_file_atomically(path, "old");
    // The parent directory is not created on demand, so writing below a missing one throws.
    EXPECT_THROW(write_file_atomically(directory_ / "no-such-dir" / "x", "new"), std::system_error);
    EXPECT_EQ(try_read_file(path), "old");
}

TEST_F(FileIoTest, WrittenFilesGetUsualPermissions) {
    const auto path = directory_ / "perm.txt";
    // With a mask of 022 the usual creation mode 0666 becomes 0644, which is what the test
    // expects. The mask belongs to the whole process, so it is put back right after the write,
    // before a check can fail.
    const mode_t old_mask = umask(022);
    write_file_atomically(path, "x");
    umask(old_mask);
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read | std::filesystem::perms::others_read);
}

TEST_F(FileIoTest, OnlyRegularFilesAreRead) {
    const auto fifo = directory_ / "fifo";
    // ASSERT stops the test here if the FIFO cannot be made, since the first case below would
    // otherwise report a missing file.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::filesystem::path path;
        std::string error;
    };
    // A FIFO without a writer would block the read forever, /dev/zero would never end.
    const std::vector<Case> cases{{fifo, "Not a regular file"},
                                  {"/dev/zero", "Not a regular file"},
                                  {"/dev/null", "Not a regular file"},
                                  {directory_, "Is a directory"}};
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(try_read_file(c.path, &error), std::nullopt) << c.path;
        EXPECT_EQ(error, c.error) << c.path;
    }
}

// The bound is inclusive: a file of 100 bytes is refused with a limit of 99 and opened with a
// limit of 100.
TEST_F(FileIoTest, ReadsNoMoreThanTheBound) {
    const auto path = directory_ / "big.bin";
    write_file_atomically(path, std::string(100, 'x'));
    std::string error;
    EXPECT_FALSE(RegularFileReader::try_open(path, error, 99).has_value());
    EXPECT_EQ(error, "File too large");
    auto reader = RegularFileReader::try_open(path, error, 100);
    ASSERT_TRUE(reader.has_value());
    std::string block(200, '\0');
    // The block is larger than the file, so the first read returns the 100 bytes there are and the
    // next returns 0, which means the end of the file and not an error.
    EXPECT_EQ(reader->try_read(block.data(), block.size(), error), std::size_t{100});
    EXPECT_EQ(reader->try_read(block.data(), block.size(), error), std::size_t{0});
}

TEST_F(FileIoTest, RewritingKeepsTheFileMode) {
    const auto path = directory_ / "secret.json";
    // The modes are 0600 and 0740. Neither equals the 0644 a new file would get under the common
    // mask 022, so a mode that was not carried over would show.
    for (const auto mode : {std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                            std::filesystem::perms::owner_all | std::filesystem::perms::group_read}) {
        write_file_atomically(path, "old");
        std::filesystem::permissions(path, mode);
        write_file_atomically(path, "new");
        EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::mask, mode);
        EXPECT_EQ(try_read_file(path), "new");
    }
    // An explicit mode wins over the existing one.
    write_file_atomically(path, "again", LinkHandling::REPLACE_LINK, std::filesystem::perms::owner_read);
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::mask,
              std::filesystem::perms::owner_read);
}

TEST_F(FileIoTest, WritesThroughSymbolicLinksWhichStayLinks) {
    std::filesystem::create_directories(directory_ / "real");
    const auto target = directory_ / "real" / "config.json";
    write_file_atomically(target, "old");
    std::filesystem::permissions(target, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // A relative link, and a link to that link.
    const auto link = directory_ / "config.json";
    const auto link_to_link = directory_ / "again.json";
    // A relative link target is resolved from the directory of the link, not from the working
    // directory of the test.
    std::filesystem::create_symlink("real/config.json", link);
    std::filesystem::create_symlink("config.json", link_to_link);
    // Both paths must end at the same target: again.json leads to config.json, which leads to
    // real/config.json. The content differs per path, so the second round cannot pass on what the
    // first one wrote.
    for (const auto& written : {link, link_to_link}) {
        write_file_atomically(written, "through " + written.filename().string(), LinkHandling::WRITE_THROUGH_LINK);
        // symlink_status looks at the link itself; status would follow it and report the regular
        // file behind it.
        EXPECT_TRUE(std::filesystem::is_symlink(std::filesystem::symlink_status(link)));
        EXPECT_TRUE(std::filesystem::is_symlink(std::filesystem::symlink_status(link_to_link)));
        EXPECT_EQ(try_read_file(target), "through " + written.filename().string());
        EXPECT_EQ(std::filesystem::status(target).permissions() & std::filesystem::perms::mask,
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    }
    // A dangling link gets its target created.
    const auto dangling = directory_ / "dangling.json";
    std::filesystem::create_symlink("real/new.json", dangling);
    write_file_atomically(dangling, "created", LinkHandling::WRITE_THROUGH_LINK);
    EXPECT_TRUE(std::filesystem::is_symlink(std::filesystem::symlink_status(dangling)));
    EXPECT_EQ(try_read_file(directory_ / "real" / "new.json"), "created");
    // A loop of links is an error, not a hang.
    std::filesystem::create_symlink("loop-b", directory_ / "loop-a");
    std::filesystem::create_symlink("loop-a", directory_ / "loop-b");
    EXPECT_THROW(write_file_atomically(directory_ / "loop-a", "x", LinkHandling::WRITE_THROUGH_LINK),
                 std::system_error);
}

// Without a LinkHandling argument the link itself gives way to a regular file, and the file it
// pointed to keeps its content.
TEST_F(FileIoTest, ReplacesALinkUnlessAskedToWriteThroughIt) {
    const auto target = directory_ / "target.txt";
    const auto link = directory_ / "link.txt";
    write_file_atomically(target, "target");
    std::filesystem::create_symlink("target.txt", link);
    write_file_atomically(link, "replaced");
    EXPECT_FALSE(std::filesystem::is_symlink(std::filesystem::symlink_status(link)));
    EXPECT_EQ(try_read_file(link), "replaced");
    EXPECT_EQ(try_read_file(target), "target");
}

}  // namespace
}  // namespace torvix
