/*
 * Checks the links built for teases and authors: the host comes from the build settings, the paths
 * are fixed, and an id of 0 is written like other ids.
 */
#include "common/util/tease_urls.hpp"

#include <gtest/gtest.h>

#include "build_settings.hpp"

namespace torvix {
namespace {

TEST(TeaseUrlsTest, BuildersUseTheConfiguredHostAndFixedPaths) {
    const std::string base = std::string{"https://"} + build_settings::TEASE_WEBSITE_HOST;
    EXPECT_EQ(get_url_of_tease(12345), base + "/webteases/showtease.php?id=12345");
    EXPECT_EQ(get_url_of_author(0), base + "/forum/memberlist.php?mode=viewprofile&u=0");
    EXPECT_EQ(get_url_of_author_teases(987), base + "/webteases/?author=987");
}

}  // namespace
}  // namespace torvix
