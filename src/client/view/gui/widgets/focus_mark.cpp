/*
 * Keeps a sibling widget laid over its target and shows it only while the target is visible and
 * focused. An event filter on the target calls follow_target whenever its focus, geometry or
 * visibility changes. That method recomputes everything from the target's current state, so the
 * order of the events does not matter.
 */
#include "client/view/gui/widgets/focus_mark.hpp"

#include <QEvent>
#include <QPainter>
#include <QRegion>

#include "client/view/gui/theme.hpp"

namespace torvix {

namespace {

// The colour the text fields show their focus in.
constexpr HexColour FOCUS_MARK_COLOUR{"#FFF"};

}  // namespace

FocusMark::FocusMark(QWidget& target) : QWidget(target.parentWidget()), target_(&target) {
    setObjectName("focus_mark");
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    target.installEventFilter(this);
    follow_target();
}

QColor FocusMark::colour() {
    return to_qcolor(FOCUS_MARK_COLOUR);
}

void FocusMark::follow_target() {
    if (target_ == nullptr) return;
    // Target and mark share a parent, so the geometry needs no conversion.
    setGeometry(target_->geometry());
    // Only the edges belong to the mark: the target below stays the only one painting its inside.
    const QRect all = rect();
    // For a target of 100 by 40 and a thickness of 2, the inner 96 by 36 are cut out, leaving a
    // two-pixel frame.
    setMask(QRegion(all).subtracted(QRegion(all.adjusted(THICKNESS, THICKNESS, -THICKNESS, -THICKNESS))));
    setVisible(target_->isVisible() && target_->hasFocus());
    raise();
}

bool FocusMark::eventFilter(QObject* watched, QEvent* event) {
    if (watched == target_) {
        switch (event->type()) {
            case QEvent::FocusIn:
            case QEvent::FocusOut:
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Show:
            case QEvent::Hide:
                follow_target();
                break;
            default:
                break;
        }
    }
    // The event is passed on, so the target still handles it.
    return QWidget::eventFilter(watched, event);
}

void FocusMark::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), colour());
}

}  // namespace torvix
