#pragma once

#include <functional>
#include <optional>
#include <string>

#include "client/view/gui/widgets/scrollable_wheel.hpp"
#include "client/view/gui/widgets/styled_frame.hpp"
#include "common/view/gui/geometry.hpp"

class QKeyEvent;
class QScrollBar;
class QWheelEvent;

namespace torvix {

class StyledCanvas;

// A frame holding a canvas and a vertical scroll bar at its right. Nothing scrolls while the
// whole content is visible; a wheel notch scrolls one unit, a tenth of the
// visible height, and ten with Control held.
class ScrollableCanvas : public StyledFrame {
    Q_OBJECT

public:
    using ResizeCallback = std::function<void(const Size& size)>;

    explicit ScrollableCanvas(ResizeCallback on_resize = {}, const std::string& style = "XFrame",
                              QWidget* parent = nullptr);

    [[nodiscard]] StyledCanvas& canvas() const { return *canvas_; }
    [[nodiscard]] QScrollBar& scroll_bar() const { return *scroll_bar_; }
    void set_content_height(int height);
    [[nodiscard]] int content_height() const { return content_height_; }
    void reset_scroll();
    [[nodiscard]] int scroll_unit() const;
    // Scrolls by a number of units, downwards when positive; nothing while all is visible.
    void scroll_units(int units);
    // Scrolls by pixels, downwards when positive; nothing while all is visible.
    void scroll_pixels(int pixels);
    // Scrolls for a wheel event over the canvas; false when it was no turn up or down.
    bool scroll_by_wheel(const QWheelEvent& event);

    // Lets the canvas take the keyboard focus, by click or Tab, and marks it while it has it.
    // With `scroll_keys`, the arrow keys scroll by a unit, the page keys by a view, and Home
    // and End go to the ends.
    void accept_focus(bool scroll_keys);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

    virtual void on_canvas_resized();

private:
    void update_scroll_range();
    // A scrolling key: true when it was one.
    bool handle_key(const QKeyEvent& event);

    StyledCanvas* canvas_;
    QScrollBar* scroll_bar_;
    ResizeCallback on_resize_;
    std::optional<Size> last_reported_size_;
    int content_height_ = 0;
    ScrollableWheel wheel_;
    bool scroll_keys_ = false;
};

}  // namespace torvix
