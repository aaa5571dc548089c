#include "client/view/gui/panels/tease_card_geometry.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace torvix {
namespace {

TEST(TeaseCardGeometryTest, ContentYFindsTheCardWhoseRowHoldsIt) {
    struct Case {
        int content_y;
        int card_count;
        std::optional<int> expected;
    };
    const Case cases[] = {
        {0, 3, 0},  // the padding above the first card belongs to it
        {3, 3, 0},
        {4, 3, 0},
        {151, 3, 0},
        {152, 3, 1},
        {299, 3, 1},
        {300, 3, 2},
        {447, 3, 2},
        {448, 3, std::nullopt},  // below the last card
        {0, 0, std::nullopt},    // no cards at all
        {-1, 3, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(card_index_at(c.content_y, c.card_count), c.expected) << "y " << c.content_y;
    }
}

TEST(TeaseCardGeometryTest, RowsInViewIncludePartlyVisibleOnesAndStopAtTheLastCard) {
    struct Case {
        int view_top;
        int view_bottom;
        int card_count;
        CardRange expected;
    };
    const Case cases[] = {
        {0, 599, 100, {0, 4}},    // 600 pixels show four whole cards and part of the fifth
        {148, 747, 100, {1, 5}},  // the view starts at card 1's row
        {147, 747, 100, {0, 5}},  // one pixel row of card 0 still shows
        {0, 599, 2, {0, 1}},      // capped at the last card
        {0, 599, 0, {0, -1}},     // nothing to show
        {0, -1, 100, {0, -1}},    // a canvas without height
    };
    for (const Case& c : cases) {
        EXPECT_EQ(card_rows_in_view(c.view_top, c.view_bottom, c.card_count), c.expected) << "top " << c.view_top;
    }
}

TEST(TeaseCardGeometryTest, FullyVisibleRowsLeaveOutCardsCutByTheViewEdges) {
    EXPECT_EQ(card_rows_fully_in_view(0, 599), (CardRange{0, 3}));
    EXPECT_EQ(card_rows_fully_in_view(100, 699), (CardRange{1, 3}));
}

TEST(TeaseCardGeometryTest, CentringPutsTheCardInTheMiddleOfTheView) {
    const int count = 100;
    const int view_height = 600;
    const double top = centring_scroll_fraction(50, view_height, count) * count * TeaseCardGeometry::ROW_HEIGHT;
    const double card_middle = 50 * TeaseCardGeometry::ROW_HEIGHT + TeaseCardGeometry::ROW_HEIGHT / 2.0;
    EXPECT_NEAR(top + view_height / 2.0, card_middle, 0.5);
    // Near the top the view cannot start above the content.
    EXPECT_EQ(centring_scroll_fraction(0, view_height, count), 0.0);
    EXPECT_EQ(centring_scroll_fraction(3, view_height, 0), 0.0);
}

TEST(TeaseCardGeometryTest, RatingBarIsFilledInProportionToFiveStars) {
    struct Case {
        int width;
        double rating;
        int expected_split;
    };
    const Case cases[] = {
        {75, 2.5, 37},                 // half the filled bar, rounded down
        {76, 2.5, 38}, {75, 0.0, 0},   // only the hollow bar
        {75, 5.0, 75},                 // only the filled bar
        {75, 4.2, 63}, {75, 7.0, 75},  // a rating above five never cuts outside the image
        {75, -1.0, 0}, {0, 3.0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rating_bar_split(c.width, c.rating), c.expected_split) << c.width << " " << c.rating;
    }
}

}  // namespace
}  // namespace torvix
