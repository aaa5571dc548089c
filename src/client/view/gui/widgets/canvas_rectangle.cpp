/*
 * Draws one rectangle item and keeps a copy of its bounds, from which partial changes are
 * completed. The constructor turns each extent into a far edge before it creates the item. Moves,
 * resizes and edge changes then build new bounds and hand them to apply, which updates the copy
 * and the canvas together.
 */
#include "client/view/gui/widgets/canvas_rectangle.hpp"

#include <string>

namespace torvix {

namespace {

// With left 10, a size of 30 gives the right edge 40, while an end of 40 is taken as it is. Called
// while bounds_ is initialised, so a bad extent throws before anything is drawn.
int far_edge(int near_edge, const RectangleExtent& extent, const std::string& end_name, const std::string& size_name) {
    if (extent.end && extent.size) {
        throw CanvasRectangleError("Specify either '" + end_name + "' or '" + size_name + "', not both");
    }
    if (!extent.end && !extent.size) {
        throw CanvasRectangleError("Must specify either '" + end_name + "' or '" + size_name + "'");
    }
    return extent.end ? *extent.end : near_edge + *extent.size;
}

}  // namespace

CanvasRectangle::CanvasRectangle(StyledCanvas& canvas, int left, int top, RectangleExtent horizontal,
                                 RectangleExtent vertical, int outline_width, CanvasRectangleOptions options)
    : canvas_(canvas),
      bounds_(left, top, far_edge(left, horizontal, "right", "width"), far_edge(top, vertical, "bottom", "height")),
      id_(0) {
    // The separate argument replaces any outline width set in the options.
    options.outline_width = outline_width;
    id_ = canvas_.create_rectangle(bounds_, options);
}

void CanvasRectangle::move_to(std::optional<int> left, std::optional<int> top) {
    if (!left && !top) return;
    MutableBounds moved = bounds_;
    moved.move_to(left.value_or(bounds_.left()), top.value_or(bounds_.top()));
    apply(moved);
}

void CanvasRectangle::resize(std::optional<int> width, std::optional<int> height) {
    if (!width && !height) return;
    MutableBounds resized = bounds_;
    resized.resize(width.value_or(bounds_.width()), height.value_or(bounds_.height()));
    apply(resized);
}

// An edge left out stays where it is, so changing one edge alone alters the size, unlike move_to.
void CanvasRectangle::change(std::optional<int> left, std::optional<int> top, std::optional<int> right,
                             std::optional<int> bottom) {
    if (!left && !top && !right && !bottom) return;
    apply(MutableBounds(left.value_or(bounds_.left()), top.value_or(bounds_.top()), right.value_or(bounds_.right()),
                        bottom.value_or(bounds_.bottom())));
}

void CanvasRectangle::set_fill(const QColor& fill) { canvas_.set_fill(id_, fill); }

void CanvasRectangle::apply(const MutableBounds& bounds) {
    bounds_ = bounds;
    canvas_.set_rectangle_bounds(id_, bounds_);
}

}  // namespace torvix
