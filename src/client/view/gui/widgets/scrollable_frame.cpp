/*
 * Embeds a content frame in the canvas as a window item and keeps it as wide as the canvas and as
 * high as its layout needs. That height also becomes the scrollable height. The fit is redone when
 * the canvas is resized and when the content's layout changes.
 */
#include "client/view/gui/widgets/scrollable_frame.hpp"

#include <QEvent>
#include <QLayout>

#include "client/view/gui/widgets/styled_canvas.hpp"

namespace torvix {

ScrollableFrame::ScrollableFrame(const std::string& style, QWidget* parent)
    : ScrollableCanvas({}, style, parent), content_frame_(new StyledFrame(style)), window_id_(0) {
    window_id_ = canvas().create_window(0, 0, *content_frame_, canvas().width(), 0);
    content_frame_->installEventFilter(this);
}

bool ScrollableFrame::eventFilter(QObject* watched, QEvent* event) {
    // A layout request is posted whenever the content's layout changes.
    if (watched == content_frame_ && event->type() == QEvent::LayoutRequest) {
        const bool handled = ScrollableCanvas::eventFilter(watched, event);
        fit_content_frame();
        return handled;
    }
    return ScrollableCanvas::eventFilter(watched, event);
}

void ScrollableFrame::on_canvas_resized() {
    ScrollableCanvas::on_canvas_resized();
    fit_content_frame();
}

void ScrollableFrame::fit_content_frame() {
    const int width = canvas().width();
    int height = 0;
    if (QLayout* layout = content_frame_->layout()) {
        // Brings pending layout changes in before the height is read, since a canvas resize can
        // arrive ahead of them. Content without a layout gets height 0.
        layout->activate();
        height = layout->hasHeightForWidth() ? layout->totalHeightForWidth(width) : layout->totalSizeHint().height();
    }
    canvas().set_window_size(window_id_, width, height);
    if (height != content_height()) set_content_height(height);
}

}  // namespace torvix
