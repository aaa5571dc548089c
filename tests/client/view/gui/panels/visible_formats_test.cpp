/*
 * Checks that VisibleFormats keeps the full list of format ranges but puts only those near the
 * visible part into the document, and moves that window as the view scrolls. The tests hand over
 * ranges, change the view or the text, then read back with text_format_ranges what the document
 * holds. A very long line gives the windowed case, short texts the case where everything fits, and
 * a bare QTextDocument the splitting at paragraph ends.
 */
#include "client/view/gui/panels/visible_formats.hpp"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

namespace torvix {
namespace {

QTextCharFormat coloured(const char* colour) {
    QTextCharFormat format;
    format.setForeground(QColor(colour));
    return format;
}

// One range of two characters every ten, on a long single line.
QList<QTextLayout::FormatRange> every_tenth(int length) {
    QList<QTextLayout::FormatRange> ranges;
    // The bound keeps the last range inside the text: for 20,000 characters it starts at 19,990,
    // which makes 2,000 ranges.
    for (int start = 0; start + 2 <= length; start += 10) ranges.append({start, 2, coloured("#f00")});
    return ranges;
}

bool is_formatted_at(const QTextEdit& edit, int position) {
    for (const QTextLayout::FormatRange& range : text_format_ranges(*edit.document())) {
        // The end is exclusive, so a range with start 0 and length 2 covers positions 0 and 1 but
        // not 2.
        if (range.start <= position && position < range.start + range.length) return true;
    }
    return false;
}

struct LongLine : ::testing::Test {
    void SetUp() override {
        edit.setLineWrapMode(QTextEdit::NoWrap);
        edit.resize(300, 40);
        edit.setPlainText(QString(LENGTH, QLatin1Char('m')));
        edit.show();
        // The window needs real geometry before scrolling means anything; a failed assertion here
        // also keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
    }
    static constexpr int LENGTH = 20'000;
    QTextEdit edit;
};

TEST_F(LongLine, OnlyRangesNearTheViewAreSetAndScrollingBringsTheOthersIn) {
    VisibleFormats formats(edit);
    formats.set_ranges(every_tenth(LENGTH));
    EXPECT_EQ(formats.ranges().size(), LENGTH / 10);
    EXPECT_TRUE(is_formatted_at(edit, 0));
    EXPECT_TRUE(is_formatted_at(edit, 1000));
    // A range starts at 10,000, so a false result means that it was left out, not that the
    // position falls into a gap.
    EXPECT_FALSE(is_formatted_at(edit, LENGTH / 2));
    EXPECT_FALSE(is_formatted_at(edit, LENGTH - 10));

    // To the end, as the caret takes the view.
    QTextCursor cursor(edit.document());
    cursor.movePosition(QTextCursor::End);
    edit.setTextCursor(cursor);
    edit.ensureCursorVisible();
    ASSERT_GT(edit.horizontalScrollBar()->value(), 0);
    EXPECT_TRUE(is_formatted_at(edit, LENGTH - 10));
    EXPECT_FALSE(is_formatted_at(edit, 0));
    // Whatever the view shows is formatted.
    const int first_shown = edit.cursorForPosition(QPoint(0, 5)).position();
    // Rounding down to a multiple of ten lands on the start of a range: 19,957 would give 19,950.
    // From there each range up to the end of the text must be set.
    for (int position = first_shown - first_shown % 10; position < LENGTH; position += 10) {
        ASSERT_TRUE(is_formatted_at(edit, position)) << position;
    }
}

TEST_F(LongLine, TheWindowFollowsTheGivenPositionBeforeTheViewDoes) {
    VisibleFormats formats(edit);
    formats.set_ranges(every_tenth(LENGTH), LENGTH / 2);
    EXPECT_TRUE(is_formatted_at(edit, LENGTH / 2));
    EXPECT_FALSE(is_formatted_at(edit, 0));
    const auto window = formats.formatted_window();
    ASSERT_TRUE(window);
    EXPECT_LE(window->first, LENGTH / 2 - VisibleFormats::MARGIN);
    EXPECT_GE(window->second, LENGTH / 2 + VisibleFormats::MARGIN);
}

TEST(VisibleFormats, ShortTextGetsEveryRangeInTheGivenOrder) {
    QTextEdit edit;
    edit.setPlainText("title contains cat");
    VisibleFormats formats(edit);
    // The third range covers 3 to 7 and overlaps both others, so sorting by start or merging would
    // break the comparison below.
    const QList<QTextLayout::FormatRange> ranges{{0, 5, coloured("#fff")}, {6, 8, coloured("#ff8")},
                                                 {3, 5, coloured("#fcc")}};
    formats.set_ranges(ranges);
    EXPECT_EQ(text_format_ranges(*edit.document()), ranges);
    // Setting the same ranges again changes nothing.
    formats.set_ranges(ranges);
    EXPECT_EQ(text_format_ranges(*edit.document()), ranges);
    formats.set_ranges({});
    EXPECT_TRUE(text_format_ranges(*edit.document()).isEmpty());
}

TEST(VisibleFormats, RangesForTheNextTextOutliveTheClearingOfTheOldOne) {
    QTextEdit edit;
    edit.setPlainText("old text");
    VisibleFormats formats(edit);
    const QList<QTextLayout::FormatRange> ranges{{4, 3, coloured("#bff")}};
    // The 11 is the length of "the new one", and the range covers its "new". No other call is
    // needed before the ranges appear with that text.
    formats.set_ranges_with_next_text(ranges, 0, 11);
    edit.setPlainText("the new one");
    EXPECT_EQ(text_format_ranges(*edit.document()), ranges);
    // Nothing is left pending for a later text.
    edit.setPlainText("and another");
    formats.apply_pending();
    EXPECT_TRUE(text_format_ranges(*edit.document()).isEmpty());
}

TEST(VisibleFormats, RangesAreSplitAtParagraphs) {
    QTextDocument document;
    document.setPlainText("abc\ndef");
    // Positions 1 to 5 span both paragraphs. The second begins at document position 4, but its
    // layout counts from its own start, hence the 0 below.
    set_text_format_ranges(document, {{1, 5, coloured("#afc")}});
    EXPECT_EQ(document.firstBlock().layout()->formats().size(), 1);
    EXPECT_EQ(document.lastBlock().layout()->formats().front().start, 0);
    // Read back in document positions: "bc" and its paragraph end, then "de".
    const QList<QTextLayout::FormatRange> ranges = text_format_ranges(document);
    ASSERT_EQ(ranges.size(), 2);
    EXPECT_EQ(ranges[0].start, 1);
    EXPECT_EQ(ranges[0].length, 3);
    EXPECT_EQ(ranges[1].start, 4);
    EXPECT_EQ(ranges[1].length, 2);
}

}  // namespace
}  // namespace torvix

