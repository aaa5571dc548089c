#include "client/view/gui/panels/query_entry.hpp"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>


namespace torvix {
namespace {

TEST(Utf8ByteCount, CountsAsUtf8Would) {
    const std::string texts[] = {"", "title", "caf\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80 a"};
    for (const std::string& text : texts) EXPECT_EQ(utf8_byte_count(QString::fromStdString(text)), text.size()) << text;
    // A lone surrogate becomes a replacement character of three bytes.
    EXPECT_EQ(utf8_byte_count(QString(QChar(0xD800))), 3U);
}

class QueryEntryLimit : public ::testing::Test {
protected:
    void SetUp() override {
        entry.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&entry));
    }

    // The sizes of the queries refused so far.
    std::vector<std::size_t> refusals() const {
        std::vector<std::size_t> sizes;
        for (const QList<QVariant>& arguments : spy) sizes.push_back(arguments.at(0).value<std::size_t>());
        return sizes;
    }

    QueryEntry entry{"XText"};
    QSignalSpy spy{&entry, &QueryEntry::too_long_refused};
    QSignalSpy changes{&entry, &TextEx::text_changed};
};

TEST_F(QueryEntryLimit, APasteOverTheLimitIsRefusedWholeAndReported) {
    ASSERT_TRUE(entry.set_text("title contains "));
    changes.clear();
    // The paste is cut at its first line break before it is measured.
    QApplication::clipboard()->setText(QString(70'000 - 15, QLatin1Char('x')) + "\nmore");
    entry.paste();
    EXPECT_EQ(entry.get_text(), "title contains ");
    EXPECT_EQ(refusals(), std::vector<std::size_t>{70'000});
    EXPECT_EQ(changes.count(), 0);

    // Replacing a selection counts only what stays.
    QTextCursor cursor = entry.textCursor();
    cursor.select(QTextCursor::Document);
    entry.setTextCursor(cursor);
    QApplication::clipboard()->setText(QString(QueryEntry::MAX_QUERY_BYTES, QLatin1Char('y')));
    entry.paste();
    EXPECT_EQ(entry.get_text().size(), QueryEntry::MAX_QUERY_BYTES);
    EXPECT_EQ(spy.count(), 1);
}

TEST_F(QueryEntryLimit, TypingStopsAtTheLimitInBytes) {
    // Two bytes short of the limit; an e with an acute accent takes two.
    ASSERT_TRUE(entry.set_text(std::string(QueryEntry::MAX_QUERY_BYTES - 2, 'a')));
    QKeyEvent e_acute(QEvent::KeyPress, Qt::Key_Eacute, Qt::NoModifier, QString::fromUtf8("\xC3\xA9"));
    QApplication::sendEvent(&entry, &e_acute);
    EXPECT_EQ(entry.get_text().size(), QueryEntry::MAX_QUERY_BYTES);
    EXPECT_TRUE(spy.isEmpty());
    QTest::keyClicks(&entry, "b");
    EXPECT_EQ(entry.get_text().size(), QueryEntry::MAX_QUERY_BYTES);
    EXPECT_EQ(refusals(), std::vector<std::size_t>{QueryEntry::MAX_QUERY_BYTES + 1});
    // Deleting still works, and then there is room again.
    QTest::keyClick(&entry, Qt::Key_Backspace);
    QTest::keyClicks(&entry, "b");
    EXPECT_EQ(entry.get_text().size(), QueryEntry::MAX_QUERY_BYTES - 1);
}

TEST_F(QueryEntryLimit, SetTextOverTheLimitKeepsTheText) {
    ASSERT_TRUE(entry.set_text("rating > 3"));
    EXPECT_FALSE(entry.set_text(std::string(QueryEntry::MAX_QUERY_BYTES + 1, 'z')));
    EXPECT_EQ(entry.get_text(), "rating > 3");
    EXPECT_EQ(refusals(), std::vector<std::size_t>{QueryEntry::MAX_QUERY_BYTES + 1});
}

}  // namespace
}  // namespace torvix
