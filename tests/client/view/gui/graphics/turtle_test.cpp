/*
 * Checks the geometry of turtle shapes by comparing their point lists with coordinates worked out
 * by hand. A turtle hands out references to shapes; drawing calls append points and move the pen,
 * and flip, scale, translate and align then change the points in place. Box measurements and
 * calc_points read the result without changing it. The y axis grows downwards, so "up" and "top"
 * mean smaller values. The last test covers the star helper, which returns plain points and needs
 * no turtle.
 */
#include "client/view/gui/graphics/turtle.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace torvix {
namespace {

// The tolerance is absolute and tiny: it absorbs floating-point rounding but no real shift of a
// point.
void expect_near(const Point& actual, const Point& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-9) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-9) << what;
}

void expect_points(const std::vector<Point>& actual, const std::vector<Point>& expected) {
    // A size mismatch returns from this helper before the loop could index past the shorter list.
    // The calling test still goes on.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) expect_near(actual[i], expected[i], std::to_string(i).c_str());
}

// The number of segments is the polygon's length divided by 10, cut down, and at least 1. From (0,
// 0) over (10, 0) to (10, 9.9) is 19.9 long and gives one segment; a tenth more gives two.
TEST(TurtleShape, BezierTakesOneSegmentPerTenPixelsOfItsControlPolygon) {
    struct Case {
        std::vector<Point> controls;  // after the pen at (0, 0)
        std::size_t appended;
    };
    const std::vector<Case> cases{
        {{{5, 0}, {5, 9}}, 1},              // 14 long: only the end point
        {{{10, 0}, {10, 9.9}}, 1},          // just under 20
        {{{10, 0}, {10, 10}}, 2},           // 20
        {{{20, 0}, {40, 0}}, 4},            // 40
        {{{10, 0}, {10, 10}, {0, 10}}, 3},  // cubic, 30
        {{{0, 0}, {0, 0}, {0, 0}}, 1},      // degenerate: at least one segment
    };
    for (const auto& c : cases) {
        Turtle turtle;
        TurtleShape& shape = turtle.shape();
        // Two points mean a quadratic curve (control, end) and three a cubic one (two controls,
        // end). The pen is the implied start.
        if (c.controls.size() == 2) {
            shape.bezier(c.controls[0], c.controls[1]);
        } else {
            shape.bezier(c.controls[0], c.controls[1], c.controls[2]);
        }
        // The extra 1 is the start point, which the shape holds before the curve is added.
        ASSERT_EQ(shape.points().size(), 1 + c.appended) << c.controls.size() << " " << c.appended;
        expect_near(shape.points().back(), c.controls.back(), "end point");
        expect_near(shape.pen(), c.controls.back(), "pen");
    }
}

TEST(TurtleShape, BezierPointsFollowTheCurve) {
    Turtle turtle;
    // Both legs are sqrt(20 * 20 + 40 * 40) = 44.7 long, together 89.4, hence 8 segments and 9
    // points.
    TurtleShape& shape = turtle.shape().bezier(Point{20, 40}, Point{40, 0});  // 89 long: 8 segments
    ASSERT_EQ(shape.points().size(), 9u);
    expect_near(shape.points()[4], Point{20, 20}, "the middle of a symmetric quadratic");
    // Point 2 of 8 is at t = 0.25. With both ends at y = 0 only the control's term 2 * t * (1 - t)
    // * 40 remains, which is 15.
    EXPECT_NEAR(shape.points()[2].y, 2 * 0.25 * 0.75 * 40, 1e-9);
}

TEST(TurtleShape, CurveRoundsARightAngle) {
    Turtle turtle;
    // The rounding runs from (70, 0) to (100, 30) with the old corner (100, 0) as control. That
    // polygon is 60 long, so it takes 6 segments: 5 inner points and the end.
    TurtleShape& shape = turtle.shape().line(Point{100, 0}).curve(Point{100, 100}, 30);
    const auto& points = shape.points();
    // (0, 0), the corner replaced by (70, 0), the curve's 5 inner points, (100, 30), the target.
    ASSERT_EQ(points.size(), 9u);
    expect_near(points[0], {0, 0}, "start");
    expect_near(points[1], {70, 0}, "30 before the corner");
    expect_near(points[7], {100, 30}, "30 after the corner");
    expect_near(points[8], {100, 100}, "target");
    expect_near(shape.pen(), {100, 100}, "pen");
    for (std::size_t i = 2; i < 7; ++i) {
        EXPECT_GT(points[i].x, 70);
        EXPECT_LT(points[i].y, 30);
        // Inside the corner: the curve cuts it.
        EXPECT_LT(points[i].x - 100 + (30 - points[i].y), 30.0 + 1e-9);
    }
    Turtle other;
    // A new shape has a single point, so no line leads into a corner that could be rounded.
    EXPECT_THROW(other.shape().curve(Point{1, 1}, 30), std::logic_error);
}

TEST(TurtleShape, RelativePointsResolveAgainstThePen) {
    Turtle turtle;
    // An axis that is not named keeps the pen's value, and an absolute x is combined with the
    // offsets. From (10, 7), x = 4 with right = 2 gives (6, 7).
    TurtleShape& shape = turtle.shape(Point{10, 10})
                             .line(RelPoint{.up = 3})
                             .line(RelPoint{.x = 4, .right = 2})
                             .line(RelPoint{.down = 5, .left = 1});
    expect_points(shape.points(), {{10, 10}, {10, 7}, {6, 7}, {5, 12}});
    expect_near(shape.origin(), {10, 10}, "origin");
}

// The mirror line is an edge or the middle of the shape's own box, here x 10 to 30 and y 20 to 60.
// At the left edge x = 30 becomes 2 * 10 - 30 = -10; at the middle it becomes 10 + 30 - 30 = 10.
TEST(TurtleShape, FlipsMirrorAcrossTheNamedLine) {
    const std::vector<Point> points{{10, 20}, {30, 25}, {20, 60}};
    struct Case {
        Flip flip;
        std::vector<Point> expected;
    };
    const std::vector<Case> cases{
        {Flip::HORIZONTAL_AT_LEFT, {{10, 20}, {-10, 25}, {0, 60}}},
        {Flip::HORIZONTAL_AT_RIGHT, {{50, 20}, {30, 25}, {40, 60}}},
        {Flip::HORIZONTAL_AT_MIDDLE, {{30, 20}, {10, 25}, {20, 60}}},
        {Flip::VERTICAL_AT_TOP, {{10, 20}, {30, 15}, {20, -20}}},
        {Flip::VERTICAL_AT_BOTTOM, {{10, 100}, {30, 95}, {20, 60}}},
        {Flip::VERTICAL_AT_MIDDLE, {{10, 60}, {30, 55}, {20, 20}}},
    };
    for (const auto& c : cases) {
        Turtle turtle;
        TurtleShape& shape = turtle.shape({}, points).flip(c.flip);
        SCOPED_TRACE(static_cast<int>(c.flip));
        expect_points(shape.points(), c.expected);
        expect_near(shape.pen(), c.expected.back(), "pen on the last point");
    }
    Turtle turtle;
    TurtleShape& shape = turtle.shape({}, points);
    const PointBox before = shape.calc_box();
    shape.flip(Flip::HORIZONTAL_AT_MIDDLE);
    const PointBox after = shape.calc_box();
    // Mirroring across the middle swaps opposite edges, so the box itself must stay the same.
    EXPECT_EQ(std::tuple(before.min_x, before.min_y, before.max_x, before.max_y),
              std::tuple(after.min_x, after.min_y, after.max_x, after.max_y));
}

TEST(TurtleShape, ScaleTranslateAndAlign) {
    Turtle turtle;
    TurtleShape& shape = turtle.shape({}, {{10, 20}, {30, 40}});
    // Scaling is relative to (0, 0), not to the shape's own corner, so the shape also moves: its
    // first point goes from (10, 20) to (20, 10).
    shape.scale(2, 0.5);
    expect_points(shape.points(), {{20, 10}, {60, 20}});
    // Opposite offsets add up: 5 - 1 = 4 to the right and 2 - 7 = -5, that is 5 up.
    shape.translate({.right = 5, .left = 1, .down = 2, .up = 7});
    expect_points(shape.points(), {{24, 5}, {64, 15}});
    expect_near(shape.pen(), {64, 15}, "pen");

    struct Case {
        Alignment alignment;
        Point to;
        Point top_left;
    };
    const std::vector<Case> cases{
        {Alignment::NORTH_WEST, {0, 0}, {0, 0}},   {Alignment::SOUTH_EAST, {100, 100}, {60, 90}},
        {Alignment::CENTER, {0, 0}, {-20, -5}},    {Alignment::NORTH, {0, 0}, {24, 0}},  // vertically only
        {Alignment::SOUTH, {0, 100}, {24, 90}},                                          // vertically only
        {Alignment::EAST, {100, 0}, {60, 5}},                                            // horizontally only
        {Alignment::WEST, {0, 100}, {0, 5}},                                             // horizontally only
        {Alignment::SOUTH_WEST, {0, 0}, {0, -10}},
    };
    // Aligning moves the shape, so each case starts from a new one, 40 wide and 10 high. For
    // SOUTH_EAST at (100, 100) the top left becomes (100 - 40, 100 - 10) = (60, 90).
    for (const auto& c : cases) {
        Turtle local;
        TurtleShape& s = local.shape({}, {{24, 5}, {64, 15}}).align(c.alignment, c.to);
        SCOPED_TRACE(static_cast<int>(c.alignment));
        expect_near(s.calc_top_left(), c.top_left, "top left");
        EXPECT_DOUBLE_EQ(s.calc_width(), 40);
        EXPECT_DOUBLE_EQ(s.calc_height(), 10);
    }
}

TEST(TurtleShape, MeasuresItsBoundingBox) {
    Turtle turtle;
    // The box edges come from different points, so a corner such as (10, 0) need not be a point of
    // the shape.
    const TurtleShape& shape = turtle.shape({}, {{10, 20}, {50, 0}, {30, 80}});
    expect_near(shape.calc_top_left(), {10, 0}, "top left");
    expect_near(shape.calc_top_middle(), {30, 0}, "top middle");
    expect_near(shape.calc_top_right(), {50, 0}, "top right");
    expect_near(shape.calc_right_middle(), {50, 40}, "right middle");
    expect_near(shape.calc_bottom_right(), {50, 80}, "bottom right");
    expect_near(shape.calc_bottom_middle(), {30, 80}, "bottom middle");
    expect_near(shape.calc_bottom_left(), {10, 80}, "bottom left");
    expect_near(shape.calc_left_middle(), {10, 40}, "left middle");
    expect_near(shape.calc_middle(), {30, 40}, "middle");
    EXPECT_DOUBLE_EQ(shape.calc_width(), 40);
    EXPECT_DOUBLE_EQ(shape.calc_height(), 80);

    // Without shapes the measurements fall back to 0.
    const Turtle empty;
    EXPECT_DOUBLE_EQ(empty.calc_width(), 0);
    EXPECT_DOUBLE_EQ(empty.calc_max_y(), 0);
    expect_near(empty.calc_middle(), {0, 0}, "empty turtle");
}

TEST(TurtleShape, CalcPointsNorthWestKeepsTheDistanceBetweenShapes) {
    Turtle turtle;
    const TurtleShape& first = turtle.shape({}, {{100, 50}, {120, 70}});
    const TurtleShape& second = turtle.shape({}, {{150, 90}, {160, 95}});
    // For NORTH_WEST the reference is the box of the whole turtle, whose corner is (100, 50). Both
    // shapes move by (-95, -45), so the second lands at (55, 45) and not at (5, 5).
    const auto a = first.calc_points(Alignment::NORTH_WEST, 5, 5);
    const auto b = second.calc_points(Alignment::NORTH_WEST, 5, 5);
    expect_points(a, {{5, 5}, {25, 25}});
    expect_points(b, {{55, 45}, {65, 50}});
    // Other alignments refer to the shape's own box; none to (0, 0).
    expect_points(second.calc_points(Alignment::SOUTH_EAST, 0, 0), {{-10, -5}, {0, 0}});
    expect_points(second.calc_points(std::nullopt, 1, 2), {{151, 92}, {161, 97}});
    // The shape itself is unchanged.
    expect_points(second.points(), {{150, 90}, {160, 95}});
}

TEST(Turtle, CopyRaiseAndLowerReorderTheShapes) {
    Turtle turtle;
    // References to a, b and c are used after more shapes were added and reordered, so a shape
    // must keep its address while its turtle lives.
    TurtleShape& a = turtle.shape(Point{1, 1});
    a.line(Point{5, 5});
    TurtleShape& b = turtle.shape(Point{2, 2});
    TurtleShape& c = a.copy();
    // The list runs from bottom to top, and a copy goes on top. Comparing pointers checks which
    // shape it is, not what it looks like.
    EXPECT_EQ(turtle.shapes(), (std::vector<const TurtleShape*>{&a, &b, &c}));
    expect_points(c.points(), a.points());
    expect_near(c.pen(), {1, 1}, "a copy's pen is at its origin");

    a.raise_to_top();
    EXPECT_EQ(turtle.shapes(), (std::vector<const TurtleShape*>{&b, &c, &a}));
    c.lower_to_bottom();
    EXPECT_EQ(turtle.shapes(), (std::vector<const TurtleShape*>{&c, &b, &a}));
}

TEST(StarPoints, AlternateOuterAndInnerCornersAroundTheCentre) {
    const double a = std::numbers::pi / 4.2;
    // With both angles equal, the ten corners are evenly spaced. The centre is the offset plus the
    // outer radius: 830 + 500 = 1330 and 0 + 500 = 500.
    const auto points = make_star_points(5, 500, 200, a, a, 830, 0);
    ASSERT_EQ(points.size(), 10u);
    const Point centre{1330, 500};
    for (std::size_t i = 0; i < points.size(); ++i) {
        const double radius = std::hypot(points[i].x - centre.x, points[i].y - centre.y);
        EXPECT_NEAR(radius, i % 2 == 0 ? 500 : 200, 1e-9) << i;
        const double angle = std::atan2(points[i].y - centre.y, points[i].x - centre.x);
        const double expected = a + 2 * std::numbers::pi * static_cast<double>(i) / 10;
        // atan2 stays between -pi and pi, while the expected angle keeps growing. The remainder
        // removes whole turns before comparing.
        EXPECT_NEAR(std::remainder(angle - expected, 2 * std::numbers::pi), 0, 1e-9) << i;
    }
}

}  // namespace
}  // namespace torvix
