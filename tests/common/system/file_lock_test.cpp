/*
 * Takes file locks in a temporary folder and checks who gets them, what reason a refused caller is
 * told and what stays on disk. The first test holds a lock while the same process and then a
 * forked child try for it, and takes it again after release. The second gives try_acquire paths
 * that it cannot open as a lock file.
 */
#include "common/system/file_lock.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

namespace torvix {
namespace {

class FileLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep test runs that go on at the same time out of each
        // other's folders.
        directory_ = std::filesystem::temp_directory_path() /
                     ("torvix-file-lock-test-" + std::to_string(getpid()) + "-" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A crashed run with the same process id may have left its folder behind.
        std::filesystem::remove_all(directory_);
        std::filesystem::create_directories(directory_);
    }
    void TearDown() override { std::filesystem::remove_all(directory_); }

    [[nodiscard]] std::filesystem::path lock_path() const { return directory_ / "settings.lock"; }

    std::filesystem::path directory_;
};

TEST_F(FileLockTest, OneHolderAtATimeAndTheFileStays) {
    std::string reason;
    std::optional<FileLock> first = FileLock::try_acquire(lock_path(), std::chrono::milliseconds(0), reason);
    ASSERT_TRUE(first.has_value()) << reason;
    // Also within one process: each acquisition opens the file anew.
    EXPECT_FALSE(FileLock::try_acquire(lock_path(), std::chrono::milliseconds(50), reason).has_value());
    EXPECT_EQ(reason, "another process holds it");
    // And from another process.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::string child_reason;
        // The code is turned round: 0 means the lock was refused, as it should be. _exit() ends
        // the child at once, so it neither goes on with the parent's tests nor runs TearDown() and
        // removes the folder.
        _exit(FileLock::try_acquire(lock_path(), std::chrono::milliseconds(50), child_reason) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // WEXITSTATUS means something only after a normal exit, so a child killed by a signal fails
    // here too.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    // Destroying the holder releases the lock. The file itself must outlast both this holder and
    // the next.
    first.reset();
    EXPECT_TRUE(FileLock::try_acquire(lock_path(), std::chrono::milliseconds(0), reason).has_value()) << reason;
    EXPECT_TRUE(std::filesystem::is_regular_file(lock_path()));
}

TEST_F(FileLockTest, ALinkInPlaceOfTheLockFileOrAMissingFolderIsAReason) {
    // The link points to nothing. If opening followed it, the file "elsewhere" would be created,
    // which the check below rules out.
    std::filesystem::create_symlink(directory_ / "elsewhere", lock_path());
    std::string reason;
    EXPECT_FALSE(FileLock::try_acquire(lock_path(), std::chrono::milliseconds(0), reason).has_value());
    EXPECT_EQ(reason, "Too many levels of symbolic links");
    EXPECT_FALSE(std::filesystem::exists(directory_ / "elsewhere"));
    EXPECT_FALSE(
        FileLock::try_acquire(directory_ / "missing" / "x.lock", std::chrono::milliseconds(0), reason).has_value());
    EXPECT_EQ(reason, "No such file or directory");
}

}  // namespace
}  // namespace torvix
