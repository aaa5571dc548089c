/*
 * Checks a log widget whose printers write into one shared text box. The warning, error and fatal
 * printers put a coloured word before each call and count their calls, and once they have written,
 * any_warnings_or_errors turns true; the normal and debug printers add no word and leave it false.
 * Since the box is shared, being on a new line is a state of the log and not of one printer.
 * Typing cannot change the text, and the view follows the end as lines come in.
 */
#include "client/view/gui/widgets/log_text.hpp"

#include <gtest/gtest.h>

#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "client/view/gui/widgets/styled_text.hpp"

namespace torvix {
namespace {

// The background colour of the character at a UTF-16 position.
QColor background_at(QTextDocument& document, int position) {
    QTextCursor cursor(&document);
    cursor.setPosition(position + 1);  // the format of the character before the cursor
    return cursor.charFormat().background().color();
}

TEST(LogText, PrefixedPrintersStartEveryCallWithTheirColouredWord) {
    struct Case {
        PrefixedLogPrinter& (LogText::*printer)();
        std::string word;
        QColor background;
    };
    const Case cases[] = {
        {&LogText::warning_printer, "Warning", QColor(0x44, 0x44, 0x00)},
        {&LogText::error_printer, "Error", QColor(0x44, 0x00, 0x00)},
        {&LogText::fatal_printer, "FATAL", QColor(0x88, 0x00, 0x00)},
    };
    for (const Case& c : cases) {
        LogText log;
        PrefixedLogPrinter& printer = (log.*c.printer)();
        EXPECT_FALSE(log.any_warnings_or_errors());
        printer.write("a");
        printer.write("b");
        printer.writeln();
        printer.writeln("c");
        const std::string w = c.word;
        // The word is repeated even in the middle of a line and for an empty writeln, so the four
        // calls give four words but two line feeds.
        EXPECT_EQ(log.textbox().toPlainText().toStdString(), w + ": a" + w + ": b" + w + ": \n" + w + ": c\n");
        EXPECT_EQ(printer.call_count(), 4);
        EXPECT_TRUE(log.any_warnings_or_errors());
        EXPECT_TRUE(printer.is_on_new_line());

        QTextDocument& document = *log.textbox().document();
        EXPECT_EQ(background_at(document, 0), c.background) << w;
        const int word_length = static_cast<int>(w.size());
        EXPECT_EQ(background_at(document, word_length - 1), c.background) << w;
        // Only the word carries the colour: not the separator, not the text.
        EXPECT_NE(background_at(document, word_length), c.background) << w;
        // For "Warning" the word is at 0 to 6, the colon at 7 and the written "a" at 9.
        EXPECT_NE(background_at(document, word_length + 2), c.background) << w;
    }
}

TEST(LogText, NormalAndDebugPrintersWriteWithoutPrefixOrCount) {
    LogText log;
    EXPECT_TRUE(log.normal_printer().is_on_new_line());
    log.normal_printer().write("x");
    EXPECT_FALSE(log.normal_printer().is_on_new_line());
    EXPECT_FALSE(log.warning_printer().is_on_new_line());
    log.normal_printer().writeln("y");
    // Debug output is off at first and is dropped, not held back: "hidden" does not appear after
    // enabling.
    log.debug_printer().writeln("hidden");
    log.debug_printer().set_enabled(true);
    log.debug_printer().writeln("shown");
    log.normal_printer().writeln();
    EXPECT_EQ(log.textbox().toPlainText().toStdString(), "xy\nshown\n\n");
    EXPECT_FALSE(log.any_warnings_or_errors());
}

TEST(LogText, UserCannotTypeIntoTheLog) {
    LogText log;
    log.normal_printer().write("kept");
    // With the cursor at the end, an accepted Z or Backspace would change the text.
    log.textbox().moveCursor(QTextCursor::End);
    QTest::keyClick(&log.textbox(), Qt::Key_Z);
    QTest::keyClick(&log.textbox(), Qt::Key_Backspace);
    EXPECT_EQ(log.textbox().toPlainText().toStdString(), "kept");
}

TEST(LogText, ShowsItsFixedNumberOfLinesAndScrollsToTheEnd) {
    LogText log(3);
    log.resize(300, log.sizeHint().height());
    log.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&log));
    for (int i = 0; i < 20; ++i) log.normal_printer().writeln("line " + std::to_string(i));
    EXPECT_EQ(log.textbox().height(), log.textbox().height_for_lines(3));
    const QTextCursor last_line(log.textbox().document()->findBlockByNumber(19));
    EXPECT_TRUE(log.textbox().viewport()->rect().contains(log.textbox().cursorRect(last_line).center()));
}

}  // namespace
}  // namespace torvix
