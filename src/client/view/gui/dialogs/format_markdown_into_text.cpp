/*
 * Turns parsed change log text into blocks at the end of a text document. The parser reports
 * paragraphs and words through two callbacks, which share one cursor and two flags that decide
 * where blocks and spaces go.
 */
#include "client/view/gui/dialogs/format_markdown_into_text.hpp"

#include <QFontMetricsF>
#include <QTextCursor>

#include "client/util/markdown_parser.hpp"
#include "client/view/gui/util/qt_strings.hpp"
#include "client/view/gui/widgets/styled_text.hpp"

namespace torvix {

FormatMarkdownIntoText::FormatMarkdownIntoText(StyledText& text) : text_(text) {
    const qreal bullet_width = QFontMetricsF(text.font()).horizontalAdvance(to_qstring(BULLET_TEXT));
    // Continuation lines start where the text after a bullet starts.
    indent_.setLeftMargin(bullet_width);
    // The bullet hangs into the margin that its wrapped lines keep.
    bullet_.setLeftMargin(bullet_width);
    // The negative indent cancels the margin for the first line only: a bullet 9 wide gives 9 - 9
    // = 0 there and 9 on wrapped lines.
    bullet_.setTextIndent(-bullet_width);
}

void FormatMarkdownIntoText::format(std::string_view change_log) {
    QTextCursor cursor(text_.document());
    cursor.movePosition(QTextCursor::End);
    cursor.beginEditBlock();
    // An empty document already holds one block. Reusing it avoids a blank line at the top.
    bool is_first_paragraph = text_.document()->isEmpty();
    bool is_first_word = true;
    MarkdownParser parser(
        [&](ParagraphType type) {
            const QTextBlockFormat& format =
                type == ParagraphType::BULLETED ? bullet_ : type == ParagraphType::INDENTED ? indent_ : plain_;
            if (is_first_paragraph) {
                cursor.setBlockFormat(format);
                is_first_paragraph = false;
            } else {
                cursor.insertBlock(format);
            }
            if (type == ParagraphType::BULLETED) cursor.insertText(to_qstring(BULLET_TEXT));
            // The bullet text brings its own space, so the first word gets none in front.
            is_first_word = true;
        },
        [&](std::string_view word) {
            if (!is_first_word) cursor.insertText(QStringLiteral(" "));
            cursor.insertText(to_qstring(word));
            is_first_word = false;
        });
    parser.parse(change_log);
    cursor.endEditBlock();
}

}  // namespace torvix
