/*
 * Checks the helpers that replace and remove files and those that find the copies set aside in
 * doing so. One test lays out file names by hand and looks at which ones are recognised. The other
 * replaces and removes files that nothing uses and expects no copy to remain.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "common/system/file_system.hpp"

namespace torvix {
namespace {

class SetAsideFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::error_code error;
        const auto created = create_unique_directory(std::filesystem::temp_directory_path() / "torvix-aside-", error);
        ASSERT_TRUE(created) << error.message();
        directory_ = *created;
    }
    void TearDown() override {
        // The overload with an error code keeps a failed clean-up from throwing out of the
        // teardown.
        std::error_code ignored;
        std::filesystem::remove_all(directory_, ignored);
    }
    // The temporary stream is destroyed at the end of the statement, so the file is written and
    // closed on return.
    void touch(const std::string& name) const { std::ofstream(directory_ / name) << "x"; }

    std::filesystem::path directory_;
};

// Only the set-aside copies of the files asked about are found: a stranger's file, another
// suffix or a folder of that name stays.
TEST_F(SetAsideFilesTest, FindsOnlyCopiesOfTheGivenFiles) {
    touch("torvix.exe");
    // A copy is named after its file, then ".torvix-old-", then six letters or digits. Below,
    // "abc" is too short and "abc-de" has six characters but one is a hyphen. "folder" would fit,
    // but it names a directory.
    touch("torvix.exe.torvix-old-a1B2c3");
    touch("Qt6Core.dll.torvix-old-ZZZZZZ");
    touch("other.exe.torvix-old-a1B2c3");
    touch("torvix.exe.torvix-old-abc");
    touch("torvix.exe.torvix-old-abc-de");
    std::filesystem::create_directory(directory_ / "torvix.exe.torvix-old-folder");
    std::vector<std::filesystem::path> found =
        find_set_aside_files({directory_ / "torvix.exe", directory_ / "Qt6Core.dll", directory_ / "missing.dll"});
    // Directory listings come in no fixed order.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::filesystem::path>{directory_ / "Qt6Core.dll.torvix-old-ZZZZZZ",
                                                         directory_ / "torvix.exe.torvix-old-a1B2c3"}));
}

TEST_F(SetAsideFilesTest, AReplacedOrRemovedFileThatNothingUsesLeavesNothingBehind) {
    touch("new");
    touch("target");
    std::error_code error;
    ASSERT_TRUE(replace_file(directory_ / "new", directory_ / "target", error)) << error.message();
    EXPECT_FALSE(std::filesystem::exists(directory_ / "new"));
    ASSERT_TRUE(remove_file(directory_ / "target", error)) << error.message();
    // Removing a file that is already gone returns false with a clear error code, so callers must
    // look at the code to tell this from a failure.
    EXPECT_FALSE(remove_file(directory_ / "target", error));
    EXPECT_FALSE(error);
    EXPECT_TRUE(std::filesystem::is_empty(directory_));
}

}  // namespace
}  // namespace torvix
