/*
 * Polls a widget's window inside a nested event loop that ends on exposure, on the widget's
 * destruction or at the time limit, then reports the state found at that moment.
 */
#include "client/view/gui/util/window_exposure.hpp"

#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace torvix {

namespace {

constexpr int EXPOSURE_LIMIT_MS = 5000;
constexpr int EXPOSURE_POLL_MS = 10;

bool is_exposed(const QPointer<QWidget>& widget) {
    return widget && widget->windowHandle() != nullptr && widget->windowHandle()->isExposed();
}

}  // namespace

bool wait_until_exposed(QWidget& widget) {
    // Events served by the loop may delete the widget, so it is reached through this pointer from
    // here on; a deleted widget gives false.
    QPointer<QWidget> guarded(&widget);
    if (is_exposed(guarded)) return true;
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (!guarded || is_exposed(guarded)) loop.quit();
    });
    poll.start(EXPOSURE_POLL_MS);
    QTimer::singleShot(EXPOSURE_LIMIT_MS, &loop, &QEventLoop::quit);
    loop.exec();
    return is_exposed(guarded);
}

}  // namespace torvix
