#pragma once

#include <optional>

#include <QString>

#include "client/view/gui/widgets/styled_canvas.hpp"
#include "common/view/gui/geometry.hpp"

namespace torvix {

// A text on a canvas that keeps the bounds the canvas measured when it was drawn.
class CanvasPlainText {
public:
    CanvasPlainText(StyledCanvas& canvas, double x, double y, const QString& text,
                    const CanvasTextOptions& options = {});

    [[nodiscard]] WidgetId widget_id() const { return id_; }
    [[nodiscard]] const Bounds& bounds() const { return bounds_; }
    [[nodiscard]] Point origin() const { return origin_; }

    // Moves the item so that its origin (the anchor point it was drawn at) lands on the new
    // left and/or top.
    void move_to(std::optional<double> left, std::optional<double> top);
    void destroy();

private:
    StyledCanvas& canvas_;
    Point origin_;
    MutableBounds bounds_;
    WidgetId id_;
};

}  // namespace torvix
