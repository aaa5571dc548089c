/*
 * Holds the value types that layout code passes around: points in double, sizes and rectangles in
 * int. Bounds stores four edges and derives width and height from them, so moving one edge changes
 * the size. It has no setters; MutableBounds adds them over the same protected fields. Nothing
 * checks that right is at least left, so a negative width is possible and is kept as it is.
 */
#pragma once

#include <optional>
#include <string>

namespace torvix {

// Pixel geometry of drawn items; a canvas's y grows downwards.

struct Point {
    double x = 0;
    double y = 0;

    friend bool operator==(const Point&, const Point&) = default;
};

// A point given partly absolutely and partly as offsets from another point.
struct RelPoint {
    // When set, x replaces the other point's x; when absent, that x is the starting value. The
    // same holds for y.
    std::optional<double> x = std::nullopt;
    std::optional<double> y = std::nullopt;
    // Absent offsets count as zero and opposite ones cancel out: up 3 with down 5 moves y by +2.
    std::optional<double> up = std::nullopt;
    std::optional<double> down = std::nullopt;
    std::optional<double> left = std::nullopt;
    std::optional<double> right = std::nullopt;

    [[nodiscard]] Point relative_to(const Point& point) const;
};

struct Size {
    int width = 0;
    int height = 0;

    friend bool operator==(const Size&, const Size&) = default;
    [[nodiscard]] std::string to_string() const;
};

struct Padding {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    [[nodiscard]] int width() const { return left + right; }
    [[nodiscard]] int height() const { return top + bottom; }
    [[nodiscard]] std::string to_string() const;

    friend bool operator==(const Padding&, const Padding&) = default;
};

using Margin = Padding;

struct Spacing {
    int horizontal = 0;
    int vertical = 0;

    friend bool operator==(const Spacing&, const Spacing&) = default;
};

class Bounds {
public:
    Bounds() = default;
    Bounds(int left, int top, int right, int bottom) : left_(left), top_(top), right_(right), bottom_(bottom) {}

    // All edges are zero. It still counts as a place at the origin, so united() with it stretches
    // the result to include (0, 0).
    [[nodiscard]] static Bounds empty() { return {}; }

    [[nodiscard]] int left() const { return left_; }
    [[nodiscard]] int top() const { return top_; }
    [[nodiscard]] int right() const { return right_; }
    [[nodiscard]] int bottom() const { return bottom_; }
    [[nodiscard]] int width() const { return right_ - left_; }
    [[nodiscard]] int height() const { return bottom_ - top_; }
    // Rounded down, also for negative coordinates.
    [[nodiscard]] int middle_x() const { return floor_half(left_ + right_); }
    [[nodiscard]] int middle_y() const { return floor_half(top_ + bottom_); }

    [[nodiscard]] Bounds united(const Bounds& other) const;
    [[nodiscard]] std::string to_string() const;

    friend bool operator==(const Bounds&, const Bounds&) = default;

protected:
    // Plain int division rounds towards zero, so negative values need their own branch: -3 gives
    // -((3 + 1) / 2) = -2, where -3 / 2 gives -1.
    static int floor_half(int value) { return value >= 0 ? value / 2 : -((-value + 1) / 2); }

    int left_ = 0;
    int top_ = 0;
    int right_ = 0;
    int bottom_ = 0;
};

[[nodiscard]] inline Bounds bounds_union(const Bounds& a, const Bounds& b) { return a.united(b); }

class MutableBounds : public Bounds {
public:
    using Bounds::Bounds;
    explicit MutableBounds(const Bounds& bounds) : Bounds(bounds) {}

    void set_left(int left) { left_ = left; }
    void set_top(int top) { top_ = top; }
    void set_right(int right) { right_ = right; }
    void set_bottom(int bottom) { bottom_ = bottom; }
    // Keeps left and moves right, so a later set_left changes the width again.
    void set_width(int width) { right_ = left_ + width; }
    void set_height(int height) { bottom_ = top_ + height; }
    void move_to(int left, int top);
    void resize(int width, int height);
    void translate(int dx, int dy);
};

// The id of one item on a canvas.
using WidgetId = int;

enum class TextAlign { LEFT = 0, CENTER = 1, RIGHT = 2 };

}  // namespace torvix
