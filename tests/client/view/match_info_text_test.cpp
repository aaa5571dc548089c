/*
 * Pins the exact wording, digit grouping and percentage rounding of the match and selection texts.
 */
#include "client/view/match_info_text.hpp"

#include <gtest/gtest.h>

namespace torvix {
namespace {

struct ShowingCase {
    std::int64_t matches;
    std::int64_t teases;
    const char* expected;
};

TEST(MatchInfoTextTest, ShowingTextRoundsDownButShowsAnyMatch) {
    // 999 of 1,000 is 99.9% and shows as 99%, while 1 of 1,000 is 0.1% and is raised to 1%. No
    // teases at all gives 0%.
    for (const ShowingCase& c :
         {ShowingCase{0, 0, "Showing 0 of 0 teases (0%)"}, ShowingCase{0, 1000, "Showing 0 of 1,000 teases (0%)"},
          ShowingCase{1, 1000, "Showing 1 of 1,000 teases (1%)"},
          ShowingCase{5, 1000, "Showing 5 of 1,000 teases (1%)"},
          ShowingCase{999, 1000, "Showing 999 of 1,000 teases (99%)"},
          ShowingCase{1000, 1000, "Showing 1,000 of 1,000 teases (100%)"},
          ShowingCase{12345, 1234567, "Showing 12,345 of 1,234,567 teases (1%)"}}) {
        EXPECT_EQ(showing_teases_text(c.matches, c.teases), c.expected);
    }
}

TEST(MatchInfoTextTest, SelectedText) {
    EXPECT_EQ(selected_tease_text(std::nullopt), "Nothing selected");
    // The tease number has no thousands separator, unlike the counts.
    EXPECT_EQ(selected_tease_text(40123), "Selected tease #40123");
}

}  // namespace
}  // namespace torvix
