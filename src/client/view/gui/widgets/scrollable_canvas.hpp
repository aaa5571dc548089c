#pragma once

#include <functional>
#include <optional>
#include <string>

#include "client/view/gui/widgets/styled_frame.hpp"
#include "common/view/gui/geometry.hpp"

class QScrollBar;
class QWheelEvent;

namespace torvix {

class StyledCanvas;

// A frame holding a canvas and a vertical scroll bar at its right. Nothing scrolls while the
// whole content is visible; a wheel turn scrolls one unit (a tenth of the visible height), ten
// with Control held.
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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

    virtual void on_canvas_resized();

private:
    void update_scroll_range();
    // One wheel turn: true when it was a turn up or down.
    bool handle_wheel(const QWheelEvent& event);

    StyledCanvas* canvas_;
    QScrollBar* scroll_bar_;
    ResizeCallback on_resize_;
    std::optional<Size> last_reported_size_;
    int content_height_ = 0;
};

}  // namespace torvix
