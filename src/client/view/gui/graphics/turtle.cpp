/*
 * Builds outlines as plain point lists and arranges them in an ordered drawing. Each drawing step
 * resolves its targets against the pen, appends points and leaves the pen on the last one; curves
 * are flattened into short straight segments at once. Transforms rewrite the stored points in
 * place, so they affect what was drawn before them and not what follows. The Turtle owns the
 * shapes and their order, and calc_points hands out shifted copies for painting.
 */
#include "client/view/gui/graphics/turtle.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace torvix {
namespace {

double distance(const Point& a, const Point& b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

Point lerp(const Point& a, const Point& b, double t) {
    return Point{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

// The point at the given distance from `from` towards `towards`.
Point step_towards(const Point& from, const Point& towards, double amount) {
    const double length = distance(from, towards);
    // Coinciding points give no direction, and the division below would be by zero.
    if (length == 0) return from;
    // The amount is not capped by the distance: a step of 30 towards a point 20 away uses t = 1.5
    // and ends 10 beyond it.
    return lerp(from, towards, amount / length);
}

// De Casteljau: reduce the control polygon by linear interpolation until one point is left.
Point bezier_point(std::vector<Point> polygon, double t) {
    // The polygon is a by-value copy used as scratch space and must not be empty. For (0,0),
    // (10,20), (20,0) at t = 0.5 the first pass gives (5,10), (15,10) and the second (10,10).
    for (std::size_t level = polygon.size() - 1; level > 0; --level) {
        for (std::size_t i = 0; i < level; ++i) polygon[i] = lerp(polygon[i], polygon[i + 1], t);
    }
    return polygon.front();
}

PointBox box_of(const std::vector<Point>& points) {
    if (points.empty()) return {};
    // Starting from the first point rather than from zeros keeps (0, 0) out of the box of a shape
    // that lies elsewhere.
    PointBox box{points.front().x, points.front().y, points.front().x, points.front().y};
    for (const Point& p : points) {
        box.min_x = std::min(box.min_x, p.x);
        box.max_x = std::max(box.max_x, p.x);
        box.min_y = std::min(box.min_y, p.y);
        box.max_y = std::max(box.max_y, p.y);
    }
    return box;
}

}  // namespace

Point PenPoint::resolve(const Point& pen) const {
    if (const auto* point = std::get_if<Point>(&point_)) return *point;
    return std::get<RelPoint>(point_).relative_to(pen);
}

Point PointBox::reference(Alignment alignment) const {
    switch (alignment) {
        case Alignment::NORTH:
            return {middle_x(), min_y};
        case Alignment::NORTH_EAST:
            return {max_x, min_y};
        case Alignment::EAST:
            return {max_x, middle_y()};
        case Alignment::SOUTH_EAST:
            return {max_x, max_y};
        case Alignment::SOUTH:
            return {middle_x(), max_y};
        case Alignment::SOUTH_WEST:
            return {min_x, max_y};
        case Alignment::WEST:
            return {min_x, middle_y()};
        case Alignment::NORTH_WEST:
            return {min_x, min_y};
        case Alignment::CENTER:
            return {middle_x(), middle_y()};
    }
    // Reached only by a value outside the enumerators.
    return {min_x, min_y};
}

// The pen starts at the origin even when points are given, so the first relative target of a
// copied shape is measured from there and not from its last point.
TurtleShape::TurtleShape(Turtle& turtle, Point origin, std::vector<Point> points)
    : turtle_(turtle), origin_(origin), pen_(origin), points_(std::move(points)) {
    // Keeps the list from ever being empty, which pen_to_last relies on.
    if (points_.empty()) points_.push_back(origin_);
}

TurtleShape& TurtleShape::line(PenPoint to) {
    points_.push_back(to.resolve(pen_));
    pen_to_last();
    return *this;
}

TurtleShape& TurtleShape::bezier(PenPoint control, PenPoint end) {
    // Relative points are all measured from the pen at the start of the curve, not from the
    // preceding control point.
    append_bezier({pen_, control.resolve(pen_), end.resolve(pen_)});
    return *this;
}

TurtleShape& TurtleShape::bezier(PenPoint control1, PenPoint control2, PenPoint end) {
    append_bezier({pen_, control1.resolve(pen_), control2.resolve(pen_), end.resolve(pen_)});
    return *this;
}

void TurtleShape::append_bezier(const std::vector<Point>& controls) {
    // One segment per 10 pixels of the control polygon, at least one.
    double length = 0;
    for (std::size_t i = 1; i < controls.size(); ++i) length += distance(controls[i - 1], controls[i]);
    const int segments = std::max(1, static_cast<int>(std::floor(length / 10)));
    // The start is left out, since the pen normally stands on the last point already, and the end
    // is appended as given, free of rounding. A control polygon 70 long gives 7 segments: 6
    // computed points and the end.
    for (int i = 1; i < segments; ++i) points_.push_back(bezier_point(controls, static_cast<double>(i) / segments));
    points_.push_back(controls.back());
    pen_to_last();
}

// Replaces the corner with a quadratic curve that uses it as control point, then goes straight on.
// With points (0,0), (100,0), target (100,100) and extent 30, the last point becomes (70,0), the
// curve ends at (100,30) and a line leads to (100,100).
TurtleShape& TurtleShape::curve(PenPoint target, double extent) {
    if (points_.size() < 2) throw std::logic_error("a rounded corner needs a point before the pen");
    const Point corner = pen_;
    const Point before = points_[points_.size() - 2];
    // Must be resolved while the pen is still on the corner, as a relative target would otherwise
    // shift with it.
    const Point to = target.resolve(pen_);
    const Point start = step_towards(corner, before, extent);
    const Point end = step_towards(corner, to, extent);
    points_.back() = start;
    pen_ = start;
    bezier(corner, end);
    return line(to);
}

// Scales about (0, 0), not about the shape itself, so a shape away from there also moves: x = 47
// at width 1.8 becomes 84.6.
TurtleShape& TurtleShape::scale(double width, double height) {
    for (Point& p : points_) {
        p.x *= width;
        p.y *= height;
    }
    pen_to_last();
    return *this;
}

TurtleShape& TurtleShape::flip(Flip flip) {
    // Measured before any point moves, so that all points mirror about the same line; with the
    // line at 10, x = 14 becomes 6.
    const PointBox box = calc_box();
    const auto mirror_x = [this](double a) {
        for (Point& p : points_) p.x = 2 * a - p.x;
    };
    const auto mirror_y = [this](double a) {
        for (Point& p : points_) p.y = 2 * a - p.y;
    };
    switch (flip) {
        case Flip::HORIZONTAL_AT_LEFT:
            mirror_x(box.min_x);
            break;
        case Flip::HORIZONTAL_AT_RIGHT:
            mirror_x(box.max_x);
            break;
        case Flip::HORIZONTAL_AT_MIDDLE:
            mirror_x(box.middle_x());
            break;
        case Flip::VERTICAL_AT_TOP:
            mirror_y(box.min_y);
            break;
        case Flip::VERTICAL_AT_BOTTOM:
            mirror_y(box.max_y);
            break;
        case Flip::VERTICAL_AT_MIDDLE:
            mirror_y(box.middle_y());
            break;
    }
    pen_to_last();
    return *this;
}

TurtleShape& TurtleShape::translate(const Shift& shift) {
    move_all(shift.right - shift.left, shift.down - shift.up);
    return *this;
}

// NORTH and SOUTH move the shape only vertically, EAST and WEST only horizontally; corners and
// CENTER move it both ways. A box from x = 0 to 10 aligned EAST to (50, 99) moves 40 right and
// keeps its y.
TurtleShape& TurtleShape::align(Alignment alignment, Point to) {
    const Point from = calc_box().reference(alignment);
    const bool vertical_only = alignment == Alignment::NORTH || alignment == Alignment::SOUTH;
    const bool horizontal_only = alignment == Alignment::EAST || alignment == Alignment::WEST;
    move_all(vertical_only ? 0 : to.x - from.x, horizontal_only ? 0 : to.y - from.y);
    return *this;
}

void TurtleShape::move_all(double dx, double dy) {
    for (Point& p : points_) {
        p.x += dx;
        p.y += dy;
    }
    pen_to_last();
}

TurtleShape& TurtleShape::raise_to_top() {
    turtle_.move_to_top(*this);
    return *this;
}

TurtleShape& TurtleShape::lower_to_bottom() {
    turtle_.move_to_bottom(*this);
    return *this;
}

// Can be const because the new shape goes into the turtle, which is held by reference.
TurtleShape& TurtleShape::copy() const {
    return turtle_.shape(origin_, points_);
}

PointBox TurtleShape::calc_box() const {
    return box_of(points_);
}

std::vector<Point> TurtleShape::calc_points(std::optional<Alignment> alignment, double align_x, double align_y) const {
    Point reference{0, 0};
    if (alignment == Alignment::NORTH_WEST) {
        // One reference for the whole drawing gives each shape the same shift, but it changes when
        // shapes are added or moved, so finish the drawing first.
        reference = turtle_.calc_top_left();
    } else if (alignment) {
        reference = calc_box().reference(*alignment);
    }
    std::vector<Point> moved = points_;
    for (Point& p : moved) {
        p.x += align_x - reference.x;
        p.y += align_y - reference.y;
    }
    return moved;
}

TurtleShape& Turtle::shape(Point origin, std::vector<Point> points) {
    // Held by pointer, so references returned earlier stay valid while the vector grows or is
    // reordered, for as long as the turtle lives.
    shapes_.push_back(std::make_unique<TurtleShape>(*this, origin, std::move(points)));
    return *shapes_.back();
}

std::vector<const TurtleShape*> Turtle::shapes() const {
    std::vector<const TurtleShape*> shapes;
    shapes.reserve(shapes_.size());
    for (const auto& shape : shapes_) shapes.push_back(shape.get());
    return shapes;
}

PointBox Turtle::calc_box() const {
    std::vector<Point> all;
    for (const auto& shape : shapes_) all.insert(all.end(), shape->points().begin(), shape->points().end());
    return box_of(all);
}

void Turtle::move_to_top(const TurtleShape& shape) {
    const auto found = std::find_if(shapes_.begin(), shapes_.end(), [&](const auto& s) { return s.get() == &shape; });
    // Rotating by one place keeps the others in order: raising A in A B C gives B C A.
    if (found != shapes_.end()) std::rotate(found, found + 1, shapes_.end());
}

void Turtle::move_to_bottom(const TurtleShape& shape) {
    const auto found = std::find_if(shapes_.begin(), shapes_.end(), [&](const auto& s) { return s.get() == &shape; });
    // Likewise, lowering C in A B C gives C A B.
    if (found != shapes_.end()) std::rotate(shapes_.begin(), found, found + 1);
}

std::vector<Point> make_star_points(int point_count, double outer_radius, double inner_radius, double outer_rotation,
                                    double inner_rotation, double left, double top) {
    const Point centre{left + outer_radius, top + outer_radius};
    const int corners = 2 * point_count;
    std::vector<Point> points;
    points.reserve(static_cast<std::size_t>(corners));
    for (int i = 0; i < corners; ++i) {
        const bool outer = i % 2 == 0;
        // Angles are in radians and, with y pointing down, run clockwise from the right. Five
        // points give 10 corners 36 degrees apart; equal rotations put each inner corner midway
        // between its outer neighbours.
        const double angle = (outer ? outer_rotation : inner_rotation) + 2 * std::numbers::pi * i / corners;
        const double radius = outer ? outer_radius : inner_radius;
        points.push_back(Point{centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)});
    }
    return points;
}

}  // namespace torvix
