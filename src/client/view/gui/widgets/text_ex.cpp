/*
 * Runs a one-line text editor that signals changes of its text and caret index. Document changes
 * and cursor moves both lead to update_caret_index, which compares with the stored index, so an
 * edit heard on both paths does not report the same position twice. Return and pasted line breaks
 * are filtered out before they reach the document.
 */
#include "client/view/gui/widgets/text_ex.hpp"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>

#include "client/view/gui/util/qt_strings.hpp"
#include "client/view/gui/util/text_index.hpp"

namespace torvix {

QString first_line_of(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Either character ends the line, so "a\r\nb" gives "a", and a text that starts with a
        // break gives an empty string.
        if (text[i] == QLatin1Char('\n') || text[i] == QLatin1Char('\r')) return text.left(i);
    }
    return text;
}

TextEx::TextEx(const std::string& style, int width_in_characters, QWidget* parent)
    : StyledText(
          StyledTextOptions{
              .style = style, .height = 1, .width_in_characters = width_in_characters, .wrap = TextWrap::NONE},
          parent) {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
    // Only real edits count: format changes leave the text and so raise nothing. Heard before
    // the layout, so that marks set by the listeners are laid out with the new text in one pass.
    connect(document(), &QTextDocument::contentsChange, this, &TextEx::on_contents_changed);
    connect(this, &QTextEdit::cursorPositionChanged, this, &TextEx::update_caret_index);
}

std::string TextEx::get_text() const {
    return to_std_string(toPlainText());
}

void TextEx::on_contents_changed() {
    QString text = toPlainText();
    if (text == last_text_) return;
    // Stored before the signal, so a listener that only changes formats re-enters here with equal
    // text and stops at the check above.
    last_text_ = std::move(text);
    emit text_changed();
    update_caret_index();
}

void TextEx::update_caret_index() {
    const QTextCursor cursor = textCursor();
    // blockNumber() counts from 0, so a caret at column 3 of the first block becomes TextIndex(1,
    // 3).
    const TextIndex index(cursor.blockNumber() + 1, cursor.positionInBlock());
    const int caret_index = static_cast<int>(index.to_string_index(get_text()));
    if (caret_index == caret_index_) return;
    caret_index_ = caret_index;
    emit caret_moved();
}

void TextEx::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    StyledText::keyPressEvent(event);
}

bool TextEx::canInsertFromMimeData(const QMimeData* source) const {
    return source->hasText();
}

void TextEx::insertFromMimeData(const QMimeData* source) {
    if (!source->hasText()) return;
    QTextCursor cursor = textCursor();
    cursor.insertText(first_line_of(source->text()));  // replaces the selection
    // textCursor() gave a copy; setting it back puts the widget's caret after the inserted text.
    setTextCursor(cursor);
    ensureCursorVisible();
}

}  // namespace torvix
