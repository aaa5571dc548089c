/*
 * Checks how change-log text in a small part of Markdown is laid out in a text widget. Each test
 * formats a string and then looks at the document in two ways: lines() gives the text of the
 * blocks, and x_of() gives the horizontal place of a character, which shows whether a hanging
 * indent was applied.
 */
#include "client/view/gui/dialogs/format_markdown_into_text.hpp"

#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextLayout>

#include "client/view/gui/theme.hpp"
#include "client/view/gui/widgets/styled_text.hpp"

namespace torvix {
namespace {

class FormatMarkdownIntoTextTest : public ::testing::Test {
protected:
    // Runs once before the fixture's widgets are built, since the text below names a theme style,
    // and it needs the running application object.
    static void SetUpTestSuite() { configure_theme_styles(*qApp); }

    FormatMarkdownIntoTextTest() {
        text.resize(300, 100);
        text.show();
    }

    [[nodiscard]] std::vector<QString> lines() const {
        std::vector<QString> result;
        for (QTextBlock block = text.document()->begin(); block.isValid(); block = block.next()) {
            result.push_back(block.text());
        }
        return result;
    }

    [[nodiscard]] QTextBlock block(int number) const { return text.document()->findBlockByNumber(number); }

    // Where the character at `position` of a block is drawn, across the text area.
    [[nodiscard]] qreal x_of(int block_number, int position, int line = 0) const {
        const QTextBlock wanted = block(block_number);
        const QRectF bounds = text.document()->documentLayout()->blockBoundingRect(wanted);
        // The position counts from the start of the block. cursorToX is relative to the block's
        // layout, so the block's left edge is added.
        return bounds.x() + wanted.layout()->lineAt(line).cursorToX(position);
    }

    StyledText text{StyledTextOptions{.style = "Borderless.Table.XText", .wrap = TextWrap::WORD}};
};

TEST_F(FormatMarkdownIntoTextTest, FiveLinesOfChangeLogRenderAsFourLinesWithTheContinuationUnderTheBulletText) {
    // Runs of spaces become one and the blank line is dropped, so five source lines give four
    // blocks.
    FormatMarkdownIntoText(text).format("First plain line\n*   bulleted   item here\n   its continuation\n\nLast line");
    EXPECT_EQ(lines(), (std::vector<QString>{"First plain line", "• bulleted item here", "its continuation",
                                             "Last line"}));
    // Measured with the widget's own font, because the expected indent depends on it.
    const qreal bullet_width = QFontMetricsF(text.font()).horizontalAdvance(QStringLiteral("• "));
    EXPECT_GT(bullet_width, 0);
    EXPECT_DOUBLE_EQ(x_of(0, 0), 0);
    EXPECT_DOUBLE_EQ(x_of(1, 0), 0);
    // The first word after the bullet, the continuation and the last plain line.
    EXPECT_NEAR(x_of(1, 2), bullet_width, 0.5);
    EXPECT_NEAR(x_of(2, 0), bullet_width, 0.5);
    EXPECT_DOUBLE_EQ(x_of(3, 0), 0);
}

TEST_F(FormatMarkdownIntoTextTest, WrappedBulletLinesLineUpUnderTheFirstWord) {
    // Makes two words of twenty letters each, with more words after them, so that the bullet must
    // wrap.
    FormatMarkdownIntoText(text).format("* " + std::string(40, 'w').insert(20, " ") + " more words that wrap again");
    // Narrowed after formatting, so the indent has to hold when the text is wrapped anew.
    text.resize(120, 100);
    const QTextBlock bullet = block(0);
    ASSERT_GT(bullet.layout()->lineCount(), 1);
    // Position 2 skips the bullet and the space after it.
    const qreal first_word = x_of(0, 2);
    const QTextLine second_line = bullet.layout()->lineAt(1);
    EXPECT_NEAR(x_of(0, second_line.textStart(), 1), first_word, 0.5);
}

TEST_F(FormatMarkdownIntoTextTest, AnEscapedAsteriskAfterAPlainLineStaysPlain) {
    // The Markdown source is a backslash and an asterisk. The backslash disappears and the
    // asterisk is shown, without a bullet or an indent, on a line of its own.
    FormatMarkdownIntoText(text).format("Plain\n\\* not a bullet");
    EXPECT_EQ(lines(), (std::vector<QString>{"Plain", "* not a bullet"}));
    EXPECT_DOUBLE_EQ(x_of(1, 0), 0);
}

}  // namespace
}  // namespace torvix
