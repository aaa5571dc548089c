#pragma once

#include <QEvent>
#include <QObject>

namespace torvix {

// Counts the paint events of the widgets it is installed on as an event filter, to tell how
// often something is drawn (timings and tests of idle work).
class PaintCounter final : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace torvix
