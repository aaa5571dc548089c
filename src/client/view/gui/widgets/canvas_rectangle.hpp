#pragma once

#include <optional>

#include <QColor>

#include "client/view/gui/widgets/styled_canvas.hpp"
#include "common/util/torvix_error.hpp"
#include "common/view/gui/geometry.hpp"

namespace torvix {

// A rectangle given both a right edge and a width, or neither (likewise bottom and height).
class CanvasRectangleError : public TorvixError {
public:
    using TorvixError::TorvixError;
};

// The horizontal or vertical extent of a rectangle: exactly one of its far edge and its size.
struct RectangleExtent {
    std::optional<int> end = std::nullopt;
    std::optional<int> size = std::nullopt;
};

// A rectangle on a canvas that keeps its bounds.
class CanvasRectangle {
public:
    CanvasRectangle(StyledCanvas& canvas, int left, int top, RectangleExtent horizontal, RectangleExtent vertical,
                    int outline_width = 0, CanvasRectangleOptions options = {});

    [[nodiscard]] WidgetId widget_id() const { return id_; }
    [[nodiscard]] const Bounds& bounds() const { return bounds_; }

    void move_to(std::optional<int> left, std::optional<int> top);
    void resize(std::optional<int> width, std::optional<int> height);
    void change(std::optional<int> left, std::optional<int> top, std::optional<int> right,
                std::optional<int> bottom);
    void set_fill(const QColor& fill);

private:
    void apply(const MutableBounds& bounds);

    StyledCanvas& canvas_;
    MutableBounds bounds_;
    WidgetId id_;
};

}  // namespace torvix
