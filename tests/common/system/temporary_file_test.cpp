/*
 * Follows temporary files from creation to their end: kept under their final name, or removed when
 * the owning object goes. Ownership moves with the object, so exactly one TemporaryFile answers
 * for a file at any time. The tests count the entries of a private folder to see what is left
 * after each step. Failures are reported through a reason string, which is checked against the
 * system's own wording.
 */
#include "common/system/temporary_file.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <vector>

#include "common/util/file_io.hpp"

namespace torvix {
namespace {

class TemporaryFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        directory_ = std::filesystem::temp_directory_path() /
                     ("torvix-temporary-file-test-" + std::to_string(getpid()) + "-" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(directory_);
        std::filesystem::create_directories(directory_);
    }
    void TearDown() override { std::filesystem::remove_all(directory_); }

    // The order is whatever the directory gives, so the tests use just the number of entries.
    [[nodiscard]] std::vector<std::filesystem::path> entries() const {
        std::vector<std::filesystem::path> found;
        for (const auto& entry : std::filesystem::directory_iterator(directory_)) found.push_back(entry.path());
        return found;
    }

    std::filesystem::path directory_;
};

TEST_F(TemporaryFileTest, AKeptFileHoldsWhatWasWrittenForItsUserAlone) {
    std::string reason;
    std::optional<TemporaryFile> file = TemporaryFile::try_create(directory_, "page-", ".html", reason);
    ASSERT_TRUE(file) << reason;
    const std::filesystem::path path = file->path();
    EXPECT_EQ(path.parent_path(), directory_);
    const std::string name = path.filename().string();
    // Five characters of prefix and five of suffix leave six for the part that makes the name
    // unique.
    EXPECT_TRUE(name.starts_with("page-") && name.ends_with(".html") && name.size() == 16) << name;
    ASSERT_TRUE(file->try_write("<html>", reason)) << reason;
    // Writes are appended to each other, as the joined text read back below shows.
    ASSERT_TRUE(file->try_write("</html>\n", reason)) << reason;
    // Keeping has to come before the object is destroyed, or the destructor would remove the file.
    ASSERT_TRUE(file->try_close_and_keep(reason)) << reason;
    file.reset();
    EXPECT_EQ(try_read_file(path), "<html></html>\n");
    // Owner read and write and nothing else, so other users can't read the content.
    EXPECT_EQ(std::filesystem::status(path).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(TemporaryFileTest, AFileNotKeptIsRemovedAlsoAfterAMove) {
    std::string reason;
    std::optional<TemporaryFile> file = TemporaryFile::try_create(directory_, "x-", ".tmp", reason);
    ASSERT_TRUE(file);
    ASSERT_TRUE(file->try_write("half a page", reason));
    TemporaryFile moved = std::move(*file);
    // Destroys the moved-from object while the file is still wanted. If the move had left it as an
    // owner, the file would vanish here.
    file.reset();
    EXPECT_EQ(entries().size(), 1U) << "the moved-from object leaves the file to its new owner";
    { const TemporaryFile gone = std::move(moved); }
    EXPECT_TRUE(entries().empty());
}

TEST_F(TemporaryFileTest, EveryFileGetsANameOfItsOwn) {
    std::string reason;
    std::vector<TemporaryFile> files;
    for (int i = 0; i < 20; ++i) {
        std::optional<TemporaryFile> file = TemporaryFile::try_create(directory_, "same-", ".html", reason);
        ASSERT_TRUE(file) << reason;
        // All the objects are kept alive, so no name becomes free for a second use. As the vector
        // grows it may move its elements, which must not remove their files.
        files.push_back(std::move(*file));
    }
    EXPECT_EQ(entries().size(), 20U);
}

TEST_F(TemporaryFileTest, FailuresGiveTheSystemsReason) {
    std::string reason;
    EXPECT_FALSE(TemporaryFile::try_create(directory_ / "missing", "p-", ".html", reason));
    EXPECT_EQ(reason, "No such file or directory");

    // A file-size limit makes the write fail as a full disk would; the file then goes.
    std::optional<TemporaryFile> file = TemporaryFile::try_create(directory_, "big-", ".html", reason);
    ASSERT_TRUE(file);
    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    // Writing past the limit sends SIGXFSZ, which would end the process by default. With the
    // signal ignored, the write fails with an error code.
    const auto previous_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = previous;
    // Only the soft limit is lowered, so the process may raise it again afterwards. 4096 bytes
    // against a limit of 1024 can't be written in full.
    small.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = file->try_write(std::string(4096, 'x'), reason);
    // The limit and the handler belong to the whole process, so both are put back before any check
    // can write output or leave the test.
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previous_handler);
    EXPECT_FALSE(written);
    EXPECT_EQ(reason, "File too large");
    file.reset();
    EXPECT_TRUE(entries().empty());
}

}  // namespace
}  // namespace torvix
