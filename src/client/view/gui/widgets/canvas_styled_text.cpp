/*
 * Embeds a text widget in a canvas window item and keeps the item's height equal to the text's
 * display lines. A changed line count arrives by signal at update_height, which updates the
 * bounds, then the canvas item, and then calls the owner. A new width takes the same path, because
 * it only asks the text to fit itself again.
 */
#include "client/view/gui/widgets/canvas_styled_text.hpp"

#include <cmath>

#include <QTextDocument>

#include "client/view/gui/widgets/styled_text.hpp"

namespace torvix {

CanvasStyledText::CanvasStyledText(StyledCanvas& canvas, StyledText& text, Point origin, int width,
                                   HeightChangedCallback on_height_changed)
    : canvas_(canvas), text_(&text), on_height_changed_(std::move(on_height_changed)) {
    // On a canvas the text is exactly its lines high: no frame or margin around them.
    text.setFrameShape(QFrame::NoFrame);
    // Set before the first height is measured below, which would otherwise be taken with the old
    // margin.
    text.document()->setDocumentMargin(0);
    const int left = static_cast<int>(std::floor(origin.x));
    const int top = static_cast<int>(std::floor(origin.y));
    bounds_ = MutableBounds(left, top, left + width, top + text.height_for_lines(line_count()));
    id_ = canvas_.create_window(left, top, text, width, bounds_.height());
    // The slot captures this object, so the connection must be cut before the object goes; the
    // canvas as context does not ensure that.
    connection_ = QObject::connect(&text, &StyledText::display_line_count_changed, &canvas,
                                   [this] { update_height(); });
    text.update_height_to_fit_text();
}

CanvasStyledText::~CanvasStyledText() { QObject::disconnect(connection_); }

// An empty text still takes one line; zero means that the text widget is gone.
int CanvasStyledText::line_count() const { return text_ ? std::max(text_->display_line_count(), 1) : 0; }

void CanvasStyledText::update_height() {
    if (!text_) return;
    const int height = text_->height_for_lines(line_count());
    if (height == bounds_.height()) return;
    bounds_.set_height(height);
    canvas_.set_window_size(id_, bounds_.width(), height);
    // Called last, so that the owner reads the new height from bounds().
    if (on_height_changed_) on_height_changed_();
}

void CanvasStyledText::move_to(std::optional<int> left, std::optional<int> top) {
    if (!left && !top) return;
    const int dx = left.value_or(bounds_.left()) - bounds_.left();
    const int dy = top.value_or(bounds_.top()) - bounds_.top();
    bounds_.translate(dx, dy);
    canvas_.move_item(id_, dx, dy);
}

void CanvasStyledText::resize(int width) {
    bounds_.set_width(width);
    canvas_.set_window_size(id_, width, bounds_.height());
    // A new width wraps the text anew; the height follows through the line-count signal.
    if (text_) text_->update_height_to_fit_text();
}

// Disconnecting first keeps line-count signals sent during the deletion from reaching an item that
// is being removed.
void CanvasStyledText::destroy() {
    QObject::disconnect(connection_);
    canvas_.delete_item(id_);
}

}  // namespace torvix
