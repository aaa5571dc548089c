/*
 * Checks how a line of text runs is placed around an origin: the bounds of the whole line, the
 * start of each run, and the highlight rectangles behind matched runs. Widths are passed in as
 * numbers, so no font is needed.
 */
#include "common/view/gui/sequence_text_layout.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace torvix {
namespace {

const Padding ONE_EVERY_SIDE{1, 1, 1, 1};

TEST(SequenceTextLayout, AlignsTheWholeLineOnTheOrigin) {
    const std::vector<SequenceRun> runs{{"ab", false, 40}, {"cd", true, 61}};
    struct Case {
        TextAlign align;
        int left;
    };
    // The runs are 40 + 61 = 101 wide. Centring moves left by 50, the half rounded down, and right
    // alignment by the full 101.
    const Case cases[] = {{TextAlign::LEFT, 200}, {TextAlign::CENTER, 150}, {TextAlign::RIGHT, 99}};
    for (const Case& c : cases) {
        const SequenceTextLayout layout = layout_sequence_text(200, 10, runs, c.align, 17, ONE_EVERY_SIDE);
        EXPECT_EQ(layout.bounds, Bounds(c.left, 10, c.left + 101, 27));
        ASSERT_EQ(layout.runs.size(), 2U);
        EXPECT_EQ(layout.runs[0].x, c.left);
        EXPECT_EQ(layout.runs[1].x, c.left + 40);
    }
}

TEST(SequenceTextLayout, HighlightsOnlyMatchedRunsWithThePadding) {
    const std::vector<SequenceRun> runs{{"hit", true, 20}, {" rest", false, 30}, {"x", true, 5}};
    const SequenceTextLayout layout = layout_sequence_text(100, 50, runs, TextAlign::LEFT, 17, ONE_EVERY_SIDE);
    ASSERT_EQ(layout.runs.size(), 3U);
    // The highlight ends one pixel short before padding is added: right is 100 + 20 - 1 + 1 = 120,
    // bottom 50 + 17 - 1 + 1 = 67.
    EXPECT_EQ(layout.runs[0].highlight, Bounds(99, 49, 120, 67));  // one pixel left of the origin
    EXPECT_FALSE(layout.runs[1].highlight.has_value());
    EXPECT_EQ(layout.runs[2].highlight, Bounds(149, 49, 155, 67));

    const SequenceTextLayout unpadded = layout_sequence_text(100, 50, runs, TextAlign::LEFT, 17, Padding{});
    EXPECT_EQ(unpadded.runs[0].highlight, Bounds(100, 50, 119, 66));
}

// With no runs the width is zero, so centring leaves the left edge on the origin.
TEST(SequenceTextLayout, EmptyTextIsOneLineHighAndNoWidth) {
    const SequenceTextLayout layout = layout_sequence_text(5, 6, {}, TextAlign::CENTER, 17, ONE_EVERY_SIDE);
    EXPECT_TRUE(layout.runs.empty());
    EXPECT_EQ(layout.bounds, Bounds(5, 6, 5, 23));
}

}  // namespace
}  // namespace torvix
