#pragma once

#include <QObject>
#include <QPointer>
#include <optional>

class QWidget;

namespace torvix {

// The ordinary key of a keypad key (arrows, Home, End, Page Up and Down, Enter, Insert, Delete),
// or none for any other key.
[[nodiscard]] std::optional<int> ordinary_key_of_keypad_key(int key);

// Turns keypad keys pressed in one window into their ordinary keys, modifiers kept, so that every
// widget of the window treats both alike.
class KeypadKeyMapper : public QObject {
    Q_OBJECT

public:
    // Watches the application's key events for the window's widgets; owned by the window.
    explicit KeypadKeyMapper(QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> window_;
};

}  // namespace torvix
