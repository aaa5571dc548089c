/*
 * Works out the derived values and the text forms of the geometry types. Padding and Bounds share
 * one formatter, and moving or resizing a MutableBounds comes down to changing its four edges.
 */
#include "common/view/gui/geometry.hpp"

#include <algorithm>
#include <string>

namespace torvix {

Point RelPoint::relative_to(const Point& point) const {
    // A missing x or y is taken from the point, and the offsets are then added in either case: no
    // x, right 5 and left 2 on a point at x 10 give 13.
    return Point{x.value_or(point.x) + right.value_or(0) - left.value_or(0),
                 y.value_or(point.y) + down.value_or(0) - up.value_or(0)};
}

namespace {

std::string four_sides_text(int left, int top, int right, int bottom, int width, int height) {
    using std::to_string;
    return "left: " + to_string(left) + ", top: " + to_string(top) + ", right: " + to_string(right) +
           ", bottom: " + to_string(bottom) + "  (" + to_string(width) + " x " + to_string(height) + ")";
}

}  // namespace

std::string Size::to_string() const {
    return "width: " + std::to_string(width) + ", height: " + std::to_string(height);
}

std::string Padding::to_string() const {
    return four_sides_text(left, top, right, bottom, width(), height());
}

Bounds Bounds::united(const Bounds& other) const {
    return Bounds(std::min(left_, other.left_), std::min(top_, other.top_), std::max(right_, other.right_),
                  std::max(bottom_, other.bottom_));
}

std::string Bounds::to_string() const {
    return four_sides_text(left_, top_, right_, bottom_, width(), height());
}

// Shifts by the distance from the present corner, so width and height stay the same.
void MutableBounds::move_to(int left, int top) { translate(left - left_, top - top_); }

void MutableBounds::resize(int width, int height) {
    // Left and top stay where they are; only the far edges move.
    set_width(width);
    set_height(height);
}

void MutableBounds::translate(int dx, int dy) {
    left_ += dx;
    right_ += dx;
    top_ += dy;
    bottom_ += dy;
}

}  // namespace torvix
