/*
 * Checks how much of a long text is kept for a given room and which match spans still apply to the
 * kept part. visible_start limits by code points, to the room plus VISIBLE_TEXT_SLACK, with a
 * negative room counted as zero, while spans_within works on the kept length.
 */
#include "client/view/gui/util/visible_text.hpp"

#include <gtest/gtest.h>

#include <string>

namespace torvix {
namespace {

TEST(VisibleStart, KeepsOneCodePointPerPixelOfRoomAndNeverSplitsOne) {
    const std::string emoji = "\xF0\x9F\x98\x80";  // four bytes, one code point
    const std::string long_ascii(1 << 20, 'x');
    std::string long_emoji;
    for (int i = 0; i < 1000; ++i) long_emoji += emoji;
    const std::size_t slack = VISIBLE_TEXT_SLACK;
    struct Case {
        const char* name;
        std::string text;
        int room;
        std::size_t kept_bytes;
        std::size_t kept_code_points;
        bool is_cut;
    };
    // In the last row, 60 letters and one emoji make 64 bytes but 61 code points, and all of them
    // fit into 50 plus the slack.
    const Case cases[] = {
        {"short text whole", "title", 100, 5, 5, false},
        {"empty text", "", 100, 0, 0, false},
        {"exactly room and slack", std::string(100 + slack, 'x'), 100, 100 + slack, 100 + slack, false},
        {"one more is cut", std::string(101 + slack, 'x'), 100, 100 + slack, 100 + slack, true},
        {"a megabyte in a 300-pixel cell", long_ascii, 300, 300 + slack, 300 + slack, true},
        {"four-byte code points stay whole", long_emoji, 10, 4 * (10 + slack), 10 + slack, true},
        {"no room keeps only the slack", long_ascii, -5, slack, slack, true},
        {"multi-byte text shorter in code points than the room", std::string(60, 'a') + emoji, 50, 64, 61, false},
    };
    for (const Case& c : cases) {
        const VisibleText shown = visible_start(c.text, c.room);
        EXPECT_EQ(shown.text.size(), c.kept_bytes) << c.name;
        // The result must point into the caller's text, not into a copy, so that text has to
        // outlive it.
        EXPECT_EQ(shown.text.data(), c.text.data()) << c.name;
        EXPECT_EQ(shown.code_point_count, c.kept_code_points) << c.name;
        EXPECT_EQ(shown.is_cut, c.is_cut) << c.name;
    }
}

TEST(SpansWithin, DropsSpansThatStartPastTheKeptStart) {
    // With 10 kept, {10, 12} starts just past the end and goes, while {5, 30} stays with its end
    // unclipped. The whole-match marker survives even a kept length of 0.
    const std::vector<Indices> spans{{0, 4}, {5, 30}, {10, 12}, {9, 10}, {40, 50}, Indices::whole_match()};
    EXPECT_EQ(spans_within(spans, 10), (std::vector<Indices>{{0, 4}, {5, 30}, {9, 10}, Indices::whole_match()}));
    EXPECT_EQ(spans_within(spans, 0), std::vector<Indices>{Indices::whole_match()});
    EXPECT_EQ(spans_within({}, 10), std::vector<Indices>{});
}

}  // namespace
}  // namespace torvix
