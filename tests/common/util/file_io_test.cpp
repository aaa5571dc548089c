#include "common/util/file_io.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "common/system/process.hpp"

namespace torvix {
namespace {

class FileIoTest : public ::testing::Test {
protected:
    void SetUp() override {
        directory_ = std::filesystem::temp_directory_path() / ("torvix-file-io-" + std::to_string(current_process_id()));
        std::filesystem::remove_all(directory_);
        std::filesystem::create_directories(directory_);
    }
    void TearDown() override { std::filesystem::remove_all(directory_); }

    std::filesystem::path directory_;
};

TEST_F(FileIoTest, WritesAndReadsBytesExactly) {
    const auto path = directory_ / "data.bin";
    const std::string content("a\0b\xff\n\r\n", 7);
    write_file_atomically(path, content);
    EXPECT_EQ(try_read_file(path), content);
    write_file_atomically(path, "second");
    EXPECT_EQ(try_read_file(path), "second");
    // Only the file itself is left: no temporary files beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(directory_), std::filesystem::directory_iterator{}), 1);
}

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
    EXPECT_THROW(write_file_atomically(directory_ / "no-such-dir" / "x", "new"), std::system_error);
    EXPECT_EQ(try_read_file(path), "old");
}

TEST_F(FileIoTest, WrittenFilesGetUsualPermissions) {
    const auto path = directory_ / "perm.txt";
    const mode_t old_mask = umask(022);
    write_file_atomically(path, "x");
    umask(old_mask);
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read | std::filesystem::perms::others_read);
}

}  // namespace
}  // namespace torvix
