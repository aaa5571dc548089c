/*
 * Checks the constants and lookups that describe the running system, its resource folder and its
 * processes. The resource test builds a small installation tree step by step and asks again after
 * each step, so the order in which folders are created is what proves their precedence.
 */
#include "common/system/platform.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "common/system/process.hpp"

namespace torvix {
namespace {

TEST(Platform, KnowsTheRunningSystem) {
#if defined(__linux__)
    EXPECT_EQ(PLATFORM, Platform::LINUX);
    EXPECT_EQ(OPERATING_SYSTEM_IDENTIFIER, "linux");
#endif
    // The mapping takes any platform as an argument, so these names can be checked whatever system
    // runs the test.
    EXPECT_EQ(operating_system_identifier_of(Platform::WINDOWS), "win32");
    EXPECT_EQ(operating_system_identifier_of(Platform::MACOS), "darwin");
    EXPECT_EQ(operating_system_identifier_of(Platform::LINUX), "linux");
}

TEST(Platform, ResourcesBesideTheExecutableWinOverInstalledOnesAndTheSourceTree) {
    const auto root = std::filesystem::temp_directory_path() / ("torvix-platform-test-" + std::to_string(current_process_id()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "bin");
    const auto source_resources = root / "source" / "resources";
    // The source folder was never created, yet it is the answer: as the last resort it is returned
    // without a check that it exists.
    EXPECT_EQ(find_resource_path(root / "bin", source_resources), source_resources);
    // Installed resources are found from the parent of the executable's folder: bin leads to
    // share/torvix/resources beside it.
    std::filesystem::create_directories(root / "share" / "torvix" / "resources");
    EXPECT_EQ(find_resource_path(root / "bin", source_resources), root / "share" / "torvix" / "resources");
    std::filesystem::create_directories(root / "bin" / "resources");
    EXPECT_EQ(find_resource_path(root / "bin", source_resources), root / "bin" / "resources");
    std::filesystem::remove_all(root);
}

TEST(Platform, ResourcePathIsADirectory) { EXPECT_TRUE(std::filesystem::is_directory(RESOURCE_PATH)) << RESOURCE_PATH; }

TEST(Process, KnowsItselfAndRefusesImpossibleIds) {
    EXPECT_TRUE(process_exists(current_process_id()));
    EXPECT_FALSE(process_exists(0));
    EXPECT_FALSE(process_exists(-1));
    // Two to the power of 40 does not fit a 32-bit process id. Cut down to 32 bits it would become
    // 0, so the range has to be checked before any narrowing.
    EXPECT_FALSE(process_exists(std::int64_t{1} << 40));
    EXPECT_TRUE(std::filesystem::exists(executable_path()));
}

}  // namespace
}  // namespace torvix
