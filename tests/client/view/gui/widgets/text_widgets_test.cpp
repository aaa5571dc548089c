/*
 * Exercises the text widgets through typed keys, the clipboard and direct calls, then compares
 * text, line counts, heights and signal counts. StyledText is the common base that sizes itself by
 * lines; TextEx keeps to one line, and WrappedText grows with its content up to a limit. Edits by
 * the user raise the text signal, while WrappedText's own editing calls do not. The clipboard and
 * the application style sheet are shared by the whole process, so a test sets the clipboard before
 * it pastes and restores the sheet it replaced.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTest>
#include <QHBoxLayout>

#include "client/view/gui/widgets/styled_text.hpp"
#include "client/view/gui/widgets/text_ex.hpp"
#include "client/view/gui/widgets/wrapped_text.hpp"

namespace torvix {
namespace {

// One character of four UTF-8 bytes, which a QString stores as two UTF-16 units.
const char* const EMOJI = "\xF0\x9F\x98\x80";

// Newlines stand only between the numbers, so the text has exactly count lines: lines(2) is
// "0\n1", and lines(0) is empty.
std::string lines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += (i == 0 ? "" : "\n") + std::to_string(i);
    return text;
}

TEST(TextEx, PasteKeepsOnlyTheFirstLineAndReplacesTheSelection) {
    struct Case {
        QString before;
        bool select_all;
        QString clipboard;
        std::string expected;
    };
    // Either line break ends the paste, whichever comes first. "\nlost" has an empty first line,
    // so "ab" stays as it was.
    const Case cases[] = {
        {"", false, "first\nsecond", "first"}, {"", false, "one\rtwo", "one"},   {"", false, "a\r\nb", "a"},
        {"", false, "x\ny\rz", "x"},           {"", false, "p\rq\nr", "p"},      {"", false, "plain", "plain"},
        {"ab", false, "\nlost", "ab"},         {"hello", true, "bye\nx", "bye"},
    };
    for (const Case& c : cases) {
        TextEx editor;
        editor.setPlainText(c.before);
        // Setting the text leaves the caret at the start, so it is moved to the end for the paste
        // to append.
        editor.moveCursor(QTextCursor::End);
        if (c.select_all) editor.selectAll();
        QApplication::clipboard()->setText(c.clipboard);
        editor.paste();
        EXPECT_EQ(editor.get_text(), c.expected) << c.clipboard.toStdString();
    }
}

TEST(TextEx, TypingRaisesOneTextChangeAndOneCaretMoveWhileArrowsOnlyMoveTheCaret) {
    TextEx editor;
    QSignalSpy text_changes(&editor, &TextEx::text_changed);
    QSignalSpy caret_moves(&editor, &TextEx::caret_moved);
    QTest::keyClick(&editor, Qt::Key_A);
    EXPECT_EQ(text_changes.count(), 1);
    EXPECT_EQ(caret_moves.count(), 1);
    EXPECT_EQ(editor.get_caret_index(), 1);

    // An arrow key changes no text, so only the caret count goes up.
    QTest::keyClick(&editor, Qt::Key_Left);
    EXPECT_EQ(text_changes.count(), 1);
    EXPECT_EQ(caret_moves.count(), 2);
    EXPECT_EQ(editor.get_caret_index(), 0);
}

TEST(TextEx, CaretIndexCountsCharactersNotUtf16Units) {
    TextEx editor;
    editor.insertPlainText(QString::fromUtf8(EMOJI) + "ab");
    // The emoji, a and b make 3, where UTF-16 units would make 4. One step to the left then gives
    // 2.
    EXPECT_EQ(editor.get_caret_index(), 3);
    editor.moveCursor(QTextCursor::Left);
    EXPECT_EQ(editor.get_caret_index(), 2);
}

TEST(TextEx, ReturnIsSwallowedAndFormatChangesAreNoTextChange) {
    TextEx editor;
    editor.setPlainText("q");
    // Created after the text is set, so that the initial fill is not counted.
    QSignalSpy text_changes(&editor, &TextEx::text_changed);
    editor.moveCursor(QTextCursor::End);
    QTest::keyClick(&editor, Qt::Key_Return);
    QTest::keyClick(&editor, Qt::Key_Enter);
    QTest::keyClick(&editor, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(editor.get_text(), "q");

    QTextCursor cursor(editor.document());
    cursor.select(QTextCursor::Document);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    // Qt reports formatting as a change of the document's contents too, so the widget has to tell
    // it apart from a change of text.
    cursor.mergeCharFormat(bold);
    EXPECT_EQ(text_changes.count(), 0);
}

TEST(TextEx, KeepsOneDisplayLine) {
    TextEx editor;
    // A line of 300 letters without a break must not make the editor any higher.
    editor.setPlainText(QString::fromStdString(std::string(300, 'w')));
    EXPECT_EQ(editor.height(), editor.height_for_lines(1));
}

TEST(WrappedText, ReadOnlyRefusesTypingAndPastingButAcceptsReplaceText) {
    WrappedText text(WrappedTextOptions{.max_line_count = 3, .read_only = true});
    // Wide enough that the short numbered lines do not wrap, which keeps display lines equal to
    // text lines.
    text.resize(300, text.height());
    QSignalSpy text_changes(&text, &WrappedText::text_changed);
    QTest::keyClick(&text, Qt::Key_X);
    QApplication::clipboard()->setText("pasted");
    text.paste();
    EXPECT_EQ(text.get_text(), "");

    text.replace_text(lines(2));
    EXPECT_EQ(text.get_text(), "0\n1");
    EXPECT_EQ(text.display_line_count(), 2);
    EXPECT_EQ(text.height(), text.height_for_lines(2));
    EXPECT_EQ(text.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    // Seven lines exceed the limit of three: the content count says 7, the display count and
    // height stop at 3, and the scroll bar comes on.
    text.replace_text(lines(7));
    EXPECT_EQ(text.content_line_count(), 7);
    EXPECT_EQ(text.display_line_count(), 3);
    EXPECT_EQ(text.height(), text.height_for_lines(3));
    EXPECT_EQ(text.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);  // the rest scrolls

    text.insert_text(0, "x");
    // The end position is exclusive. After the insert the text starts with "x0\n1", and deleting
    // from 1 to 2 takes out just the "0".
    text.delete_text(1, 2);
    EXPECT_EQ(text.get_text().substr(0, 3), "x\n1");
    EXPECT_EQ(text_changes.count(), 0);
}

TEST(WrappedText, UserEditsRaiseTextChangedAndSingleLineCutsPastes) {
    WrappedText text;
    QSignalSpy text_changes(&text, &WrappedText::text_changed);
    QTest::keyClick(&text, Qt::Key_B);
    // Return is swallowed without a signal, so the count still stands at the 1 from typing b.
    QTest::keyClick(&text, Qt::Key_Return);
    EXPECT_EQ(text.get_text(), "b");
    EXPECT_EQ(text_changes.count(), 1);

    QApplication::clipboard()->setText("c\rd");
    text.paste();
    EXPECT_EQ(text.get_text(), "bc");
    EXPECT_EQ(text_changes.count(), 2);
}

TEST(WrappedText, MultiLineKeepsReturnAndWholePastes) {
    WrappedText text(WrappedTextOptions{.multi_line = true});
    text.resize(300, text.height());
    QTest::keyClick(&text, Qt::Key_B);
    QTest::keyClick(&text, Qt::Key_Return);
    QApplication::clipboard()->setText("c\nd");
    text.paste();
    // The typed b and Return give "b\n", and the paste adds its two lines uncut, which makes
    // three.
    EXPECT_EQ(text.get_text(), "b\nc\nd");
    EXPECT_EQ(text.display_line_count(), 3);
}

TEST(StyledText, DynamicHeightFollowsWrappedLinesAndReportsBothCounts) {
    StyledText text(StyledTextOptions{.wrap = TextWrap::WORD});
    text.resize(200, text.height());
    // A hidden widget gets its resize, and so its wrap width, only when shown.
    text.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&text));
    QSignalSpy display_changes(&text, &StyledText::display_line_count_changed);
    QSignalSpy content_changes(&text, &StyledText::content_line_count_changed);
    text.setPlainText(QString::fromStdString(lines(4)));
    EXPECT_EQ(text.content_line_count(), 4);
    EXPECT_EQ(text.display_line_count(), 4);
    EXPECT_EQ(text.height(), text.height_for_lines(4));
    // Going to four lines is one change, so each signal fires once and not once per line.
    EXPECT_EQ(display_changes.count(), 1);
    EXPECT_EQ(content_changes.count(), 1);

    // One long line wraps into several display lines at this width.
    text.setPlainText(QString::fromStdString(std::string(60, 'w') + " " + std::string(60, 'w')));
    // The text holds no newline, so the content count must include lines made by wrapping.
    EXPECT_GT(text.content_line_count(), 1);

    // A narrower widget wraps into more lines.
    const int wide_count = text.display_line_count();
    text.resize(100, text.height());
    EXPECT_GT(text.display_line_count(), wide_count);
}

TEST(StyledText, FixedLineCountKeepsItsHeight) {
    // A given height fixes the widget at that many lines, so ten lines of text must not stretch
    // it.
    StyledText text(StyledTextOptions{.height = 3});
    const int height = text.height();
    EXPECT_EQ(height, text.height_for_lines(3));
    text.setPlainText(QString::fromStdString(lines(10)));
    EXPECT_EQ(text.height(), height);
    EXPECT_GT(text.height_for_lines(2), text.height_for_lines(1));
}

TEST(StyledText, BorderAndPaddingOfTheStyleCountOnceTheWidgetIsShown) {
    // Both kinds, each given a border and a padding by its style before its window is shown,
    // under an application style sheet as the theme installs one.
    const QString application_sheet = qApp->styleSheet();
    qApp->setStyleSheet(QStringLiteral("QLabel { color: #CCC; }"));
    // Puts the application's sheet back when the scope ends, including when a fatal assertion
    // returns early. It is declared before the window and therefore runs after the window is gone.
    struct Restore {
        QString sheet;
        ~Restore() { qApp->setStyleSheet(sheet); }
    } restore{application_sheet};
    QWidget window;
    WrappedText wrapped(WrappedTextOptions{.style = "Table.XText", .multi_line = true}, &window);
    TextEx single("Table.XText", 20, &window);
    single.move(0, 60);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The casts give both widgets the same pointer type, which the braced list needs. Checking
    // through the base covers the growing kind and the single-line kind alike.
    for (const StyledText* text : {static_cast<const StyledText*>(&wrapped), static_cast<const StyledText*>(&single)}) {
        EXPECT_GT(text->contentsMargins().top(), 0);
        EXPECT_EQ(text->height(), text->height_for_lines(1));
        // The whole line fits inside the border and padding.
        EXPECT_GE(text->viewport()->height(), text->line_height());
    }
}

TEST(StyledText, HeightLimitsSetByTheOwnerOutlastPolishAndFontChanges) {
    const QString application_sheet = qApp->styleSheet();
    qApp->setStyleSheet(QStringLiteral("QLabel { color: #CCC; }"));
    struct Restore {
        QString sheet;
        ~Restore() { qApp->setStyleSheet(sheet); }
    } restore{application_sheet};
    QWidget window;
    // Across a row, as a log frame holds its text.
    auto* layout = new QHBoxLayout(&window);
    StyledText text(StyledTextOptions{.style = "Table.XText", .height = 3}, &window);
    // The three-line height is lifted by the owner so that the layout can stretch the text over
    // the 300 pixel window. Showing the window polishes the widget, and neither that nor the new
    // font may bring the fixed height back.
    text.setMinimumHeight(0);
    text.setMaximumHeight(QWIDGETSIZE_MAX);
    text.setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    layout->addWidget(&text);
    window.resize(300, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_GT(text.height(), text.height_for_lines(3));
    QFont bigger = text.font();
    bigger.setPointSize(bigger.pointSize() + 4);
    text.setFont(bigger);
    EXPECT_EQ(text.maximumHeight(), QWIDGETSIZE_MAX);
}

}  // namespace
}  // namespace torvix
