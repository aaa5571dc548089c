#pragma once

#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "common/view/gui/geometry.hpp"

namespace torvix {

// Reference points of a bounding box.
enum class Alignment {
    NORTH = 1,       // middle x, minimum y
    NORTH_EAST = 2,  // maximum x, minimum y
    EAST = 3,        // maximum x, middle y
    SOUTH_EAST = 4,  // maximum x, maximum y
    SOUTH = 5,       // middle x, maximum y
    SOUTH_WEST = 6,  // minimum x, maximum y
    WEST = 7,        // minimum x, middle y
    NORTH_WEST = 8,  // minimum x, minimum y
    CENTER = 9,      // middle x, middle y
};

// Mirror lines of a shape.
enum class Flip {
    HORIZONTAL_AT_LEFT = 1,    // the vertical line through the minimum x
    HORIZONTAL_AT_RIGHT = 2,   // ... through the maximum x
    HORIZONTAL_AT_MIDDLE = 3,  // ... through the middle x
    VERTICAL_AT_TOP = 4,       // the horizontal line through the minimum y
    VERTICAL_AT_BOTTOM = 5,    // ... through the maximum y
    VERTICAL_AT_MIDDLE = 6,    // ... through the middle y
};

// A point given absolutely or relative to the pen.
class PenPoint {
public:
    PenPoint(Point point) : point_(point) {}     // NOLINT(google-explicit-constructor)
    PenPoint(RelPoint point) : point_(point) {}  // NOLINT(google-explicit-constructor)
    PenPoint(double x, double y) : point_(Point{x, y}) {}

    [[nodiscard]] Point resolve(const Point& pen) const;

private:
    std::variant<Point, RelPoint> point_;
};

// Amounts for TurtleShape::translate.
struct Shift {
    double right = 0;
    double left = 0;
    double down = 0;
    double up = 0;
};

// The axis-aligned box around a set of points.
struct PointBox {
    double min_x = 0;
    double min_y = 0;
    double max_x = 0;
    double max_y = 0;

    [[nodiscard]] double middle_x() const { return (min_x + max_x) / 2; }
    [[nodiscard]] double middle_y() const { return (min_y + max_y) / 2; }
    [[nodiscard]] Point reference(Alignment alignment) const;
};

class Turtle;

// One outline of a drawing: a list of points made by lines, Bézier curves and rounded corners.
// Building operations return the shape itself for chaining.
class TurtleShape {
public:
    TurtleShape(Turtle& turtle, Point origin, std::vector<Point> points);
    TurtleShape(const TurtleShape&) = delete;
    TurtleShape& operator=(const TurtleShape&) = delete;

    TurtleShape& line(PenPoint to);
    // Quadratic (control, end) and cubic (control, control, end) curves from the pen.
    TurtleShape& bezier(PenPoint control, PenPoint end);
    TurtleShape& bezier(PenPoint control1, PenPoint control2, PenPoint end);
    // Rounds off the corner at the pen on the way to the target; needs two points already.
    TurtleShape& curve(PenPoint target, double extent);
    TurtleShape& scale(double width = 1, double height = 1);
    TurtleShape& flip(Flip flip);
    TurtleShape& translate(const Shift& shift);
    // Moves the shape so that the alignment's point of its bounding box lands on the point.
    TurtleShape& align(Alignment alignment, Point to);
    TurtleShape& raise_to_top();
    TurtleShape& lower_to_bottom();
    // A new shape on top of the same turtle with the same origin and points; its pen at the origin.
    TurtleShape& copy() const;

    [[nodiscard]] const Point& origin() const { return origin_; }
    [[nodiscard]] const Point& pen() const { return pen_; }
    [[nodiscard]] const std::vector<Point>& points() const { return points_; }

    [[nodiscard]] PointBox calc_box() const;
    [[nodiscard]] double calc_min_x() const { return calc_box().min_x; }
    [[nodiscard]] double calc_max_x() const { return calc_box().max_x; }
    [[nodiscard]] double calc_min_y() const { return calc_box().min_y; }
    [[nodiscard]] double calc_max_y() const { return calc_box().max_y; }
    [[nodiscard]] double calc_middle_x() const { return calc_box().middle_x(); }
    [[nodiscard]] double calc_middle_y() const { return calc_box().middle_y(); }
    [[nodiscard]] double calc_width() const { return calc_max_x() - calc_min_x(); }
    [[nodiscard]] double calc_height() const { return calc_max_y() - calc_min_y(); }
    [[nodiscard]] Point calc_top_left() const { return calc_box().reference(Alignment::NORTH_WEST); }
    [[nodiscard]] Point calc_top_middle() const { return calc_box().reference(Alignment::NORTH); }
    [[nodiscard]] Point calc_top_right() const { return calc_box().reference(Alignment::NORTH_EAST); }
    [[nodiscard]] Point calc_right_middle() const { return calc_box().reference(Alignment::EAST); }
    [[nodiscard]] Point calc_bottom_right() const { return calc_box().reference(Alignment::SOUTH_EAST); }
    [[nodiscard]] Point calc_bottom_middle() const { return calc_box().reference(Alignment::SOUTH); }
    [[nodiscard]] Point calc_bottom_left() const { return calc_box().reference(Alignment::SOUTH_WEST); }
    [[nodiscard]] Point calc_left_middle() const { return calc_box().reference(Alignment::WEST); }
    [[nodiscard]] Point calc_middle() const { return calc_box().reference(Alignment::CENTER); }

    // A copy of the points moved so that the alignment's reference point lands on (align_x,
    // align_y). NORTH_WEST refers to the whole turtle's top-left corner, so the shapes of a
    // drawing keep their places; other alignments to this shape's box; none to (0, 0).
    [[nodiscard]] std::vector<Point> calc_points(std::optional<Alignment> alignment, double align_x = 0,
                                                 double align_y = 0) const;

private:
    void append_bezier(const std::vector<Point>& controls);
    void move_all(double dx, double dy);
    void pen_to_last() { pen_ = points_.back(); }

    Turtle& turtle_;
    Point origin_;
    Point pen_;
    std::vector<Point> points_;
};

// An ordered set of shapes; the first is drawn first (at the bottom).
class Turtle {
public:
    Turtle() = default;
    Turtle(const Turtle&) = delete;
    Turtle& operator=(const Turtle&) = delete;

    // A new shape on top, with the given points or just its origin.
    TurtleShape& shape(Point origin = {}, std::vector<Point> points = {});

    [[nodiscard]] std::vector<const TurtleShape*> shapes() const;
    [[nodiscard]] std::size_t size() const { return shapes_.size(); }

    // Over all points of all shapes; zeros when there are none.
    [[nodiscard]] PointBox calc_box() const;
    [[nodiscard]] double calc_min_x() const { return calc_box().min_x; }
    [[nodiscard]] double calc_max_x() const { return calc_box().max_x; }
    [[nodiscard]] double calc_min_y() const { return calc_box().min_y; }
    [[nodiscard]] double calc_max_y() const { return calc_box().max_y; }
    [[nodiscard]] double calc_middle_x() const { return calc_box().middle_x(); }
    [[nodiscard]] double calc_middle_y() const { return calc_box().middle_y(); }
    [[nodiscard]] double calc_width() const { return calc_max_x() - calc_min_x(); }
    [[nodiscard]] double calc_height() const { return calc_max_y() - calc_min_y(); }
    [[nodiscard]] Point calc_top_left() const { return calc_box().reference(Alignment::NORTH_WEST); }
    [[nodiscard]] Point calc_middle() const { return calc_box().reference(Alignment::CENTER); }

private:
    friend class TurtleShape;
    void move_to_top(const TurtleShape& shape);
    void move_to_bottom(const TurtleShape& shape);

    std::vector<std::unique_ptr<TurtleShape>> shapes_;
};

// The 2k corners of a star with k points, outer radius R, inner radius r, outer and inner
// rotations, whose bounding circle's top-left corner is (left, top); outer corners at even indices.
[[nodiscard]] std::vector<Point> make_star_points(int point_count, double outer_radius, double inner_radius,
                                                  double outer_rotation, double inner_rotation, double left,
                                                  double top);

}  // namespace torvix
