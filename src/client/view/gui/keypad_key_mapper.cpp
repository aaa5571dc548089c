/*
 * Replaces keypad presses and releases in one window by ordinary keys. The filter sits on the
 * application, so it sees an event before its widget does; it checks the window, looks the key up,
 * sends a mapped event and swallows the original.
 */
#include "client/view/gui/keypad_key_mapper.hpp"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace torvix {

std::optional<int> ordinary_key_of_keypad_key(int key) {
    switch (key) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_PageDown:
        case Qt::Key_PageUp:
        case Qt::Key_Insert:
        case Qt::Key_Delete:
            return key;
        case Qt::Key_Enter:
            return Qt::Key_Return;
        default:
            // Keypad digits and operators end here and stay as they are, so typing 7 with Num Lock
            // on still enters a 7.
            return std::nullopt;
    }
}

KeypadKeyMapper::KeypadKeyMapper(QWidget& window) : QObject(&window), window_(&window) {
    qApp->installEventFilter(this);
}

bool KeypadKeyMapper::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || window_ == nullptr || widget->window() != window_) return false;
    const auto* key_event = static_cast<QKeyEvent*>(event);
    // Enter arrives as its own code, the other keypad keys as ordinary codes marked as keypad.
    const bool from_keypad = key_event->modifiers().testFlag(Qt::KeypadModifier) || key_event->key() == Qt::Key_Enter;
    if (!from_keypad) return false;
    const std::optional<int> ordinary = ordinary_key_of_keypad_key(key_event->key());
    if (!ordinary) return false;
    const QString text = *ordinary == Qt::Key_Return ? QStringLiteral("\r") : key_event->text();
    // The mapped event passes this same filter again. Without the keypad flag, and with Enter
    // turned into Return, it is let through there instead of being mapped endlessly.
    QKeyEvent mapped(key_event->type(), *ordinary, key_event->modifiers() & ~Qt::KeypadModifier, text,
                     key_event->isAutoRepeat(), static_cast<ushort>(key_event->count()));
    QCoreApplication::sendEvent(watched, &mapped);
    return true;
}

}  // namespace torvix
