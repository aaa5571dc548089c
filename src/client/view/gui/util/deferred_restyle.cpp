#include "client/view/gui/util/deferred_restyle.hpp"

#include <QEvent>
#include <QTimer>

namespace torvix {

void DeferredRestyle::schedule() {
    if (pending_) return;
    pending_ = true;
    // The context object ends the timer with the widget, so a late turn never runs on a dead one.
    QTimer::singleShot(0, &context_, [this] {
        pending_ = false;
        restyle_();
    });
}

bool DeferredRestyle::is_theme_change(const QEvent& event) {
    return event.type() == QEvent::ThemeChange || event.type() == QEvent::ApplicationPaletteChange ||
           event.type() == QEvent::ApplicationFontChange;
}

}  // namespace torvix
