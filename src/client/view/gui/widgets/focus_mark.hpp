#pragma once

#include <QPointer>
#include <QWidget>

namespace torvix {

// A frame drawn over a widget's edges while that widget has the keyboard focus, so that a panel
// which paints all of its area itself still shows where the keys go. It lies over the widget as
// a sibling, so that nothing the widget embeds covers it, and lets the pointer through.
class FocusMark : public QWidget {
    Q_OBJECT

public:
    static constexpr int THICKNESS = 2;

    // Made a child of the target's parent, which must exist.
    explicit FocusMark(QWidget& target);

    [[nodiscard]] static QColor colour();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void follow_target();

    QPointer<QWidget> target_;
};

}  // namespace torvix
