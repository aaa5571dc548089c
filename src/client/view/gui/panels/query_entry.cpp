/*
 * Sorts key presses into panel requests and edits, and holds edits to the size limit. Typed
 * characters, inserted MIME data and input-method commits are measured by admits() before the base
 * class may insert them; set_text() checks its argument directly, since it replaces everything. A
 * refusal emits too_long_refused and leaves the text as it was.
 */
#include "client/view/gui/panels/query_entry.hpp"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>

#include "client/view/gui/util/qt_strings.hpp"

namespace torvix {

// Adds up the UTF-8 size of each UTF-16 unit: "aé€😀" gives 1 + 2 + 3 + 4 = 10. A surrogate without
// its partner counts as 3, the size of the replacement character U+FFFD.
std::size_t utf8_byte_count(const QString& text) {
    std::size_t count = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = text[i].unicode();
        if (unit < 0x80) {
            count += 1;
        } else if (unit < 0x800) {
            count += 2;
        } else if (QChar::isHighSurrogate(unit) && i + 1 < size && QChar::isLowSurrogate(text[i + 1].unicode())) {
            count += 4;
            ++i;
        } else {
            count += 3;
        }
    }
    return count;
}

QueryEntry::QueryEntry(const std::string& style, QWidget* parent) : TextEx(style, 80, parent) {}

bool QueryEntry::set_text(const std::string& text) {
    if (text.size() > MAX_QUERY_BYTES) {
        emit too_long_refused(text.size());
        return false;
    }
    // Inserting over a full selection keeps the undo history, which setPlainText() would clear.
    QTextCursor cursor(document());
    cursor.select(QTextCursor::Document);
    cursor.insertText(to_qstring(text));
    cursor.movePosition(QTextCursor::End);
    setTextCursor(cursor);
    return true;
}

bool QueryEntry::admits(const QString& inserted) {
    // The selection is about to be replaced, so its bytes do not count. With 65,530 bytes of which
    // 10 are selected, 16 new bytes still fit and 17 are refused.
    const std::size_t kept = utf8_byte_count(toPlainText()) - utf8_byte_count(textCursor().selectedText());
    const std::size_t bytes = kept + utf8_byte_count(inserted);
    if (bytes <= MAX_QUERY_BYTES) return true;
    emit too_long_refused(bytes);
    return false;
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
            break;
    }
    const QString text = event->text();
    // Backspace and similar keys carry no printable text, so a full query can still be shortened.
    const bool inserts = !text.isEmpty() && text.front().isPrint() && (event->modifiers() & Qt::ControlModifier) == 0;
    if (inserts && !admits(text)) {
        event->accept();
        return;
    }
    TextEx::keyPressEvent(event);
}

void QueryEntry::insertFromMimeData(const QMimeData* source) {
    // Only the first line is measured, so many lines after a short first one do not cause a
    // refusal.
    if (!source->hasText() || !admits(first_line_of(source->text()))) return;
    TextEx::insertFromMimeData(source);
}

void QueryEntry::inputMethodEvent(QInputMethodEvent* event) {
    // Text still being composed has an empty commit string and passes unmeasured.
    if (!event->commitString().isEmpty() && !admits(event->commitString())) {
        event->accept();
        return;
    }
    TextEx::inputMethodEvent(event);
}

}  // namespace torvix
