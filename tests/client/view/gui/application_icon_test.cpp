/*
 * Loads the application icon for each platform from the resource folder of the source tree and
 * checks that it has the expected sizes, or is null where no icon can be had.
 */
#include "client/view/gui/application_icon.hpp"

#include <gtest/gtest.h>

#include "build_settings.hpp"

namespace torvix {
namespace {

const std::filesystem::path RESOURCES = build_settings::SOURCE_RESOURCE_DIR;

TEST(ApplicationIcon, LinuxAndMacOsScaleThePngToFourSquares) {
    for (const Platform platform : {Platform::LINUX, Platform::MACOS}) {
        const QIcon icon = load_application_icon(platform, RESOURCES);
        ASSERT_FALSE(icon.isNull());
        const QList<QSize> sizes = icon.availableSizes();
        ASSERT_EQ(sizes.size(), 4);
        // The sizes must come in the same order as the constant array, each as a square.
        for (std::size_t i = 0; i < APPLICATION_ICON_SIZES.size(); ++i) {
            EXPECT_EQ(sizes[static_cast<qsizetype>(i)], QSize(APPLICATION_ICON_SIZES[i], APPLICATION_ICON_SIZES[i]));
        }
    }
}

TEST(ApplicationIcon, WindowsUsesTheIconFile) {
    EXPECT_FALSE(load_application_icon(Platform::WINDOWS, RESOURCES).isNull());
}

// Both cases give a null icon and no exception, so callers can test isNull.
TEST(ApplicationIcon, NoIconOnAnUnknownPlatformOrWithoutTheFile) {
    EXPECT_TRUE(load_application_icon(Platform::UNKNOWN, RESOURCES).isNull());
    EXPECT_TRUE(load_application_icon(Platform::LINUX, RESOURCES / "missing").isNull());
}

// Equal addresses show that both calls return one shared icon.
TEST(ApplicationIcon, MadeOnceAndShared) {
    const QIcon& first = application_icon();
    EXPECT_EQ(&first, &application_icon());
    EXPECT_FALSE(first.isNull());
}

}  // namespace
}  // namespace torvix
