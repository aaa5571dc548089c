#pragma once

#include "client/view/gui/widgets/scrollable_canvas.hpp"
#include "common/view/gui/geometry.hpp"

namespace torvix {

// A frame that scrolls: the owner puts its widgets into `content_frame`, which always has the
// canvas's width and whose laid-out height is the scrollable height. Wheel turns over the
// content frame or any of its children that do not scroll themselves reach the canvas, as Qt
// passes unhandled wheel events on to the parent.
class ScrollableFrame : public ScrollableCanvas {
    Q_OBJECT

public:
    explicit ScrollableFrame(const std::string& style = "XFrame", QWidget* parent = nullptr);

    [[nodiscard]] ScrollableCanvas& top_frame() { return *this; }
    [[nodiscard]] StyledFrame& content_frame() const { return *content_frame_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void on_canvas_resized() override;

private:
    void fit_content_frame();

    StyledFrame* content_frame_;
    WidgetId window_id_;
};

}  // namespace torvix
