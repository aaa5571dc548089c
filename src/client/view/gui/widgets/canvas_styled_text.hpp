#pragma once

#include <functional>
#include <optional>

#include <QMetaObject>
#include <QPointer>

#include "client/view/gui/widgets/styled_canvas.hpp"
#include "common/view/gui/geometry.hpp"

namespace torvix {

class StyledText;

// A StyledText embedded in a canvas at a given width, as high as its display lines; it follows
// the text's line count and tells the owner, who lays out what lies below.
class CanvasStyledText {
public:
    using HeightChangedCallback = std::function<void()>;

    // The canvas takes the text widget as its child.
    CanvasStyledText(StyledCanvas& canvas, StyledText& text, Point origin, int width,
                     HeightChangedCallback on_height_changed = {});
    CanvasStyledText(const CanvasStyledText&) = delete;
    CanvasStyledText& operator=(const CanvasStyledText&) = delete;
    ~CanvasStyledText();

    [[nodiscard]] const Bounds& bounds() const { return bounds_; }
    [[nodiscard]] int line_count() const;
    void move_to(std::optional<int> left, std::optional<int> top);
    void resize(int width);
    void destroy();

private:
    void update_height();

    StyledCanvas& canvas_;
    QPointer<StyledText> text_;
    MutableBounds bounds_;
    WidgetId id_ = 0;
    HeightChangedCallback on_height_changed_;
    QMetaObject::Connection connection_;
};

}  // namespace torvix
