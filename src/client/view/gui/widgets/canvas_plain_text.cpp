/*
 * Draws one text item and keeps its origin and measured bounds, shifting both by the same
 * whole-pixel step as the item, so that a move needs no new measurement.
 */
#include "client/view/gui/widgets/canvas_plain_text.hpp"

#include <cmath>

namespace torvix {

CanvasPlainText::CanvasPlainText(StyledCanvas& canvas, double x, double y, const QString& text,
                                 const CanvasTextOptions& options)
    : canvas_(canvas), origin_{x, y}, id_(canvas.create_text(x, y, text, options)) {
    bounds_ = MutableBounds(canvas_.bbox(id_).value_or(Bounds::empty()));
}

void CanvasPlainText::move_to(std::optional<double> left, std::optional<double> top) {
    if (!left && !top) return;
    // From an origin x of 10.0, a move to 12.6 gives dx 3 and a new origin of 13.0: the origin
    // records the rounded shift, not the requested position.
    const int dx = static_cast<int>(std::lround(left.value_or(origin_.x) - origin_.x));
    const int dy = static_cast<int>(std::lround(top.value_or(origin_.y) - origin_.y));
    origin_ = Point{origin_.x + dx, origin_.y + dy};
    bounds_.translate(dx, dy);
    canvas_.move_item(id_, dx, dy);
}

void CanvasPlainText::destroy() { canvas_.delete_item(id_); }

}  // namespace torvix
