#include "client/view/gui/panels/query_entry.hpp"

#include <QKeyEvent>
#include <QTextCursor>

#include "client/view/gui/util/qt_strings.hpp"

namespace torvix {

QueryEntry::QueryEntry(const std::string& style, QWidget* parent) : TextEx(style, 80, parent) {}

void QueryEntry::set_text(const std::string& text) {
    QTextCursor cursor(document());
    cursor.select(QTextCursor::Document);
    cursor.insertText(to_qstring(text));
    cursor.movePosition(QTextCursor::End);
    setTextCursor(cursor);
}

bool QueryEntry::event(QEvent* event) {
    // Tab would move the focus before it ever reached keyPressEvent.
    if (event->type() == QEvent::KeyPress) {
        const auto* key_event = static_cast<QKeyEvent*>(event);
        if (key_event->key() == Qt::Key_Tab && (key_event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            emit complete_requested();
            event->accept();
            return true;
        }
    }
    return TextEx::event(event);
}

void QueryEntry::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            event->accept();
            emit run_requested();
            return;
        case Qt::Key_Up:
            event->accept();
            emit previous_requested();
            return;
        case Qt::Key_Down:
            event->accept();
            emit next_requested();
            return;
        default:
            TextEx::keyPressEvent(event);
    }
}

}  // namespace torvix
