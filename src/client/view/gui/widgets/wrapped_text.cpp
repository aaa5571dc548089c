/*
 * Keeps the text of a word-wrapped field and reports the edits made by the user. Each change of
 * the document reaches one contentsChanged handler, which compares the plain text with the last
 * one seen and emits text_changed unless a program edit is under way. Program edits run through
 * edit_by_program, which raises a flag for that time; typed and pasted text arrives through the
 * event overrides with the flag down.
 */
#include "client/view/gui/widgets/wrapped_text.hpp"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>

#include "client/view/gui/util/qt_strings.hpp"
#include "client/view/gui/widgets/text_ex.hpp"

namespace torvix {

WrappedText::WrappedText(const WrappedTextOptions& options, QWidget* parent)
    : StyledText(StyledTextOptions{.style = options.style,
                                   .max_line_count = options.max_line_count,
                                   .width_in_characters = options.width_in_characters,
                                   .wrap = TextWrap::WORD},
                 parent),
      multi_line_(options.multi_line) {
    setReadOnly(options.read_only);
    setTabChangesFocus(true);
    if (options.max_line_count) setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    connect(document(), &QTextDocument::contentsChanged, this, [this] {
        QString text = toPlainText();
        if (text == last_text_) return;  // a change of formats only
        // Remembered for program edits too, or the next change of formats only would be reported
        // as an edit by the user.
        last_text_ = std::move(text);
        if (!editing_by_program_) emit text_changed();
    });
}

std::string WrappedText::get_text() const { return to_std_string(toPlainText()); }

template <typename Edit>
void WrappedText::edit_by_program(Edit edit) {
    editing_by_program_ = true;
    // Lowers the flag on every way out, an exception included, and only after the height update,
    // so document changes made there stay silent as well.
    struct Lower {
        bool& flag;
        ~Lower() { flag = false; }
    } lower{editing_by_program_};
    edit();
    update_height_to_fit_text();
}

void WrappedText::replace_text(std::string_view text) {
    edit_by_program([&] { setPlainText(to_qstring(text)); });
}

void WrappedText::insert_text(int position, std::string_view text) {
    edit_by_program([&] {
        QTextCursor cursor(document());
        cursor.setPosition(position);
        cursor.insertText(to_qstring(text));
    });
}

void WrappedText::delete_text(int from_position, int to_position) {
    edit_by_program([&] {
        QTextCursor cursor(document());
        cursor.setPosition(from_position);
        // Keeping the anchor selects the span between both positions, so their order does not
        // matter and equal positions remove nothing.
        cursor.setPosition(to_position, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    });
}

void WrappedText::keyPressEvent(QKeyEvent* event) {
    if (!multi_line_ && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        event->accept();
        return;
    }
    StyledText::keyPressEvent(event);
}

bool WrappedText::canInsertFromMimeData(const QMimeData* source) const {
    return !isReadOnly() && source->hasText();
}

void WrappedText::insertFromMimeData(const QMimeData* source) {
    if (isReadOnly() || !source->hasText()) return;
    const QString text = multi_line_ ? source->text() : first_line_of(source->text());
    // Stops before the insertion, which would replace the current selection with nothing.
    if (text.isEmpty()) return;
    QTextCursor cursor = textCursor();
    cursor.insertText(text);
    setTextCursor(cursor);
    ensureCursorVisible();
}

}  // namespace torvix
