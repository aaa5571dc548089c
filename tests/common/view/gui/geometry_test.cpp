/*
 * Checks the integer geometry types: rectangles given by their edges, their mutable form, points
 * placed relative to another point, and padding. The tests compare whole values, so an edge that
 * should have stayed put is checked along with the one that moved.
 */
#include "common/view/gui/geometry.hpp"

#include <gtest/gtest.h>

namespace torvix {
namespace {

TEST(Bounds, MiddlesRoundDown) {
    struct Case {
        Bounds bounds;
        int middle_x;
        int middle_y;
    };
    // Negative sums show the rounding: -5 + 0 halves to -3, where plain integer division would
    // give -2.
    const Case cases[] = {
        {Bounds(0, 0, 5, 5), 2, 2},
        {Bounds(0, 0, 6, 3), 3, 1},
        {Bounds(-5, -3, 0, 0), -3, -2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.bounds.middle_x(), c.middle_x) << c.bounds.to_string();
        EXPECT_EQ(c.bounds.middle_y(), c.middle_y) << c.bounds.to_string();
    }
}

TEST(Bounds, SizesUnionAndTextForm) {
    const Bounds bounds(10, 20, 40, 25);
    EXPECT_EQ(bounds.width(), 30);
    EXPECT_EQ(bounds.height(), 5);
    EXPECT_EQ(bounds.to_string(), "left: 10, top: 20, right: 40, bottom: 25  (30 x 5)");
    EXPECT_EQ(Bounds::empty(), Bounds(0, 0, 0, 0));
    // The union takes the smaller left and top and the larger right and bottom, so 10 and 5 give
    // left 5.
    EXPECT_EQ(bounds_union(bounds, Bounds(5, 22, 20, 30)), Bounds(5, 20, 40, 30));
}

// The steps build on each other, each starting from the bounds the previous one left.
TEST(MutableBounds, MovesAndResizesKeepingWhatIsNotChanged) {
    MutableBounds bounds(10, 20, 40, 25);
    bounds.move_to(0, 0);
    EXPECT_EQ(Bounds(bounds), Bounds(0, 0, 30, 5));
    bounds.resize(7, 8);
    EXPECT_EQ(Bounds(bounds), Bounds(0, 0, 7, 8));
    bounds.translate(2, -1);
    EXPECT_EQ(Bounds(bounds), Bounds(2, -1, 9, 7));
    bounds.set_width(1);
    bounds.set_height(2);
    EXPECT_EQ(Bounds(bounds), Bounds(2, -1, 3, 1));
    // Setting one edge leaves the opposite one in place, so the width grows from 1 to 3.
    bounds.set_left(0);
    bounds.set_bottom(9);
    EXPECT_EQ(Bounds(bounds), Bounds(0, -1, 3, 9));
}

TEST(RelPoint, AppliesOwnCoordinatesThenOffsets) {
    struct Case {
        RelPoint rel;
        Point expected;
    };
    // A coordinate that is given replaces the origin's, even when it is zero: y = 0 with down = 1
    // gives 1, not 11. One left out keeps the origin's 10, and opposite offsets add up: 10 - 2 + 1
    // = 9.
    const Case cases[] = {
        {RelPoint{.up = 3}, Point{10, 7}},
        {RelPoint{.x = 4, .right = 2}, Point{6, 10}},
        {RelPoint{}, Point{10, 10}},
        {RelPoint{.y = 0, .down = 1, .left = 5}, Point{5, 1}},
        {RelPoint{.up = 1, .down = 4, .left = 2, .right = 1}, Point{9, 13}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.rel.relative_to(Point{10, 10}), c.expected);
}

TEST(Padding, SumsAndTextForm) {
    const Padding padding{1, 2, 3, 4};
    EXPECT_EQ(padding.width(), 4);
    EXPECT_EQ(padding.height(), 6);
    EXPECT_EQ(padding.to_string(), "left: 1, top: 2, right: 3, bottom: 4  (4 x 6)");
    EXPECT_EQ((Size{3, 4}).to_string(), "width: 3, height: 4");
}

}  // namespace
}  // namespace torvix
