/*
 * Couples a canvas with a vertical scroll bar whose value is the one scroll position. The wheel,
 * the keys and the public scroll methods only set that value, and the bar's signal passes it to
 * the canvas as its offset. The bar's range comes from the content height and the canvas height,
 * so a change of either recomputes it. An event filter on the canvas supplies the resizes, wheel
 * turns and key presses.
 */
#include "client/view/gui/widgets/scrollable_canvas.hpp"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include "client/view/gui/widgets/focus_mark.hpp"
#include "client/view/gui/widgets/list_keys.hpp"
#include "client/view/gui/widgets/styled_canvas.hpp"

namespace torvix {

ScrollableCanvas::ScrollableCanvas(ResizeCallback on_resize, const std::string& style, QWidget* parent)
    : StyledFrame(style, parent),
      canvas_(new StyledCanvas("XCanvas", this)),
      scroll_bar_(new QScrollBar(Qt::Vertical, this)),
      on_resize_(std::move(on_resize)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(canvas_, 1);
    layout->addWidget(scroll_bar_);
    canvas_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    canvas_->installEventFilter(this);
    // A position that changes because the range shrinks takes this path too, so the canvas does
    // not stay scrolled past the end of shorter content.
    connect(scroll_bar_, &QScrollBar::valueChanged, canvas_, &StyledCanvas::set_y_offset);
    update_scroll_range();
}

void ScrollableCanvas::set_content_height(int height) {
    content_height_ = std::max(height, 0);
    update_scroll_range();
}

void ScrollableCanvas::reset_scroll() {
    scroll_bar_->setValue(0);
}

int ScrollableCanvas::scroll_unit() const {
    return scroll_unit_pixels(canvas_->height());
}

void ScrollableCanvas::scroll_units(int units) {
    scroll_pixels(units * scroll_unit());
}

void ScrollableCanvas::scroll_pixels(int pixels) {
    if (content_height_ <= canvas_->height()) return;
    // The bar clamps the value to its range, so a step past either end stops there.
    scroll_bar_->setValue(scroll_bar_->value() + pixels);
}

bool ScrollableCanvas::scroll_by_wheel(const QWheelEvent& event) {
    const int delta = event.angleDelta().y();
    // A purely sideways turn has no vertical delta and is left to others.
    if (delta == 0) return false;
    // On a canvas 400 high the unit is 40: a notch of 120 gives -40 pixels, which is upwards, and
    // -400 with Control held.
    scroll_pixels(wheel_.pixels(delta, event.modifiers().testFlag(Qt::ControlModifier), scroll_unit()));
    return true;
}

void ScrollableCanvas::accept_focus(bool scroll_keys) {
    scroll_keys_ = scroll_keys;
    // The focus policy also tells that an earlier call has added the mark, so calling again
    // changes only whether the keys scroll.
    if (canvas_->focusPolicy() == Qt::StrongFocus) return;
    canvas_->setFocusPolicy(Qt::StrongFocus);
    new FocusMark(*canvas_);
}

// A scrolling key counts as handled even when the view is already at its end. The commands to
// open, show a menu or copy give false, and the key press goes on to the canvas.
bool ScrollableCanvas::handle_key(const QKeyEvent& event) {
    // The keys that move a list's selection move this view instead.
    const std::optional<ListKeyCommand> command = list_key_command(event);
    if (!command) return false;
    const int page = std::max(canvas_->height(), 1);
    switch (*command) {
        case ListKeyCommand::UP:
            scroll_units(-1);
            return true;
        case ListKeyCommand::DOWN:
            scroll_units(1);
            return true;
        case ListKeyCommand::PAGE_UP:
            scroll_pixels(-page);
            return true;
        case ListKeyCommand::PAGE_DOWN:
            scroll_pixels(page);
            return true;
        case ListKeyCommand::HOME:
            scroll_bar_->setValue(scroll_bar_->minimum());
            return true;
        case ListKeyCommand::END:
            scroll_bar_->setValue(scroll_bar_->maximum());
            return true;
        default:
            return false;
    }
}

// A canvas 300 high with content of 1000 gets a range of 0 to 700, a page of 300 and a step of 30.
void ScrollableCanvas::update_scroll_range() {
    const int visible = canvas_->height();
    // The range is empty while everything is visible, so the bar then moves nothing.
    scroll_bar_->setRange(0, std::max(content_height_ - visible, 0));
    scroll_bar_->setPageStep(std::max(visible, 1));
    scroll_bar_->setSingleStep(scroll_unit());
}

bool ScrollableCanvas::eventFilter(QObject* watched, QEvent* event) {
    if (watched == canvas_) {
        // The resize is only observed and goes on to the canvas; its new size is already set when
        // the event arrives.
        if (event->type() == QEvent::Resize) on_canvas_resized();
        // Wheel turns over the canvas, and those its embedded widgets pass on, scroll it.
        if (event->type() == QEvent::Wheel && scroll_by_wheel(static_cast<QWheelEvent&>(*event))) return true;
        if (event->type() == QEvent::KeyPress && scroll_keys_ && handle_key(static_cast<QKeyEvent&>(*event))) {
            return true;
        }
    }
    return StyledFrame::eventFilter(watched, event);
}

// The range is renewed before the callback runs, so the callback finds it matching the new size.
void ScrollableCanvas::on_canvas_resized() {
    update_scroll_range();
    const Size size{canvas_->width(), canvas_->height()};
    if (on_resize_ && size != last_reported_size_) {
        // Stored before the call, so that a resize set off by the callback itself is compared with
        // the size now being reported.
        last_reported_size_ = size;
        on_resize_(size);
    }
}

}  // namespace torvix
