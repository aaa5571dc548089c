/*
 * Tests filling a QTextEdit with text in which given spans are highlighted, either in full or with
 * the stretches between the matches shortened. After each filling the plain text is compared, and
 * format_map() turns the background colours into a string of letters, so that text and formats can
 * be checked position by position. Spans count characters, while positions in a Qt document count
 * UTF-16 units, and the first test puts an emoji in front of its matches to tell the two apart.
 */
#include "client/view/gui/util/text_filling.hpp"

#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace torvix {
namespace {

const QColor HIGHLIGHT(0x44, 0x66, 0x44);
const QColor ELLIPSIS_BACK(0x12, 0x34, 0x56);

QTextCharFormat background(const QColor& colour) {
    QTextCharFormat format;
    format.setBackground(colour);
    return format;
}

// One letter per UTF-16 unit: 'h' highlighted, 'e' ellipsis, '.' plain (line feeds too).
std::string format_map(QTextEdit& edit) {
    // Fragment positions count from the start of the document, and the break between two blocks
    // takes one position, just as its line feed does in the plain text. The letters therefore line
    // up with the text; breaks belong to no fragment and keep their '.'.
    std::string map(static_cast<std::size_t>(edit.toPlainText().size()), '.');
    for (QTextBlock block = edit.document()->begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QColor colour = fragment.fragment().charFormat().background().color();
            const char letter = colour == HIGHLIGHT ? 'h' : colour == ELLIPSIS_BACK ? 'e' : '.';
            const int start = fragment.fragment().position();
            for (int i = 0; i < fragment.fragment().length(); ++i) map[static_cast<std::size_t>(start + i)] = letter;
        }
    }
    return map;
}

TEST(AddHighlightedText, HighlightsMatchesAtTheInsertPositionAcrossLinesAndEmoji) {
    QTextEdit edit;
    edit.setPlainText("ab\ncd");
    edit.moveCursor(QTextCursor::End);
    // U+1F600 takes two UTF-16 units; spans count characters.
    add_highlighted_text(edit, "\xF0\x9F\x98\x80 cat\ndog!", {{2, 5}, {6, 9}}, background(HIGHLIGHT));
    EXPECT_EQ(edit.toPlainText().toStdString(), "ab\ncd\xF0\x9F\x98\x80 cat\ndog!");
    // Five units of old text, two for the emoji and one for the space give eight dots. Then come
    // "cat", the line feed, "dog" and the final '!'.
    EXPECT_EQ(format_map(edit), "........hhh.hhh.");
    // Text typed after the filling is not highlighted.
    edit.insertPlainText("x");
    EXPECT_EQ(format_map(edit).back(), '.');
}

TEST(AddAbbreviatedAndHighlightedText, ShortensNormalSlicesAroundWholeMatches) {
    struct Case {
        std::string text;
        std::vector<Indices> spans;
        int width;
        std::string expected_text;
        std::string expected_map;
    };
    // At width 3 an outer slice of ten letters shrinks to three characters, ellipsis included.
    // Between two matches both ends are kept: at width 2, nine letters become "aa", the ellipsis
    // and "a". A match longer than the width stays whole. Literals are split after \xA6 where a
    // letter follows that would be read as another hex digit.
    const Case cases[] = {
        {"aaaaaaaaaaXbbbbbbbbbb", {{10, 11}}, 3, "\xE2\x80\xA6" "aaXbb\xE2\x80\xA6", "e..h..e"},
        {"short", {{0, 5}}, 3, "short", "hhhhh"},
        {"abXcd", {{2, 3}}, 3, "abXcd", "..h.."},
        {"XaaaaaaaaaY", {{0, 1}, {10, 11}}, 2, "Xaa\xE2\x80\xA6" "aY", "h..e.h"},
    };
    for (const Case& c : cases) {
        QTextEdit edit;
        add_abbreviated_and_highlighted_text(edit, c.text, c.spans, background(HIGHLIGHT), c.width,
                                             background(ELLIPSIS_BACK));
        EXPECT_EQ(edit.toPlainText().toStdString(), c.expected_text) << c.text;
        EXPECT_EQ(format_map(edit), c.expected_map) << c.text;
    }
}

}  // namespace
}  // namespace torvix
