/*
 * Checks a text layout that works in pieces, with exact heights for short texts and estimated
 * heights for long ones until lay_out is asked for a range. A QTextDocument set up with the same
 * font, width and wrap mode is the yardstick for exact heights. Drawing is judged from pixels:
 * drawn renders an area on black, and has_text and has_colour scan rows of it. Each layout gets
 * its width before its text, and format spans are byte ranges into the UTF-8 text that index the
 * list of formats given at construction.
 */
#include "client/view/gui/widgets/lazy_text_layout.hpp"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>
#include <cmath>
#include <string>

#include "client/view/gui/theme.hpp"
#include "client/view/gui/theme_fonts.hpp"

namespace torvix {
namespace {

QFont text_font() {
    return to_qfont(Font::NORMAL);
}

QTextCharFormat highlight() {
    QTextCharFormat format;
    format.setForeground(QColor("#AAFFAA"));
    format.setBackground(QColor("#00FF00"));
    return format;
}

// The height the toolkit's own document gives the text, wrapped the same way.
int document_height(const std::string& text, int width) {
    QTextDocument document;
    // The default document margin would add to the height, so it is taken away to leave the text
    // alone.
    document.setDocumentMargin(0);
    document.setDefaultFont(text_font());
    QTextOption option = document.defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document.setDefaultTextOption(option);
    document.setTextWidth(width);
    QTextCursor(&document).insertText(QString::fromStdString(text));
    return static_cast<int>(std::ceil(document.size().height()));
}

std::string repeated(const std::string& part, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += part;
    return text;
}

// The area drawn on black with a white pen, as an image of its own.
QImage drawn(const LazyTextLayout& layout, const QRect& area) {
    QImage image(area.size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    // Moves the top left corner of the area to the image's origin, so draw can use layout
    // coordinates even far down the text.
    painter.translate(-area.topLeft());
    painter.setPen(Qt::white);
    layout.draw(painter, area);
    return image;
}

bool has_colour(const QImage& image, const QRect& strip, const QColor& colour) {
    // The strip is clamped to the image's rows, and columns are scanned in full whatever the
    // strip's x range.
    for (int y = std::max(strip.top(), 0); y <= std::min(strip.bottom(), image.height() - 1); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) == colour) return true;
        }
    }
    return false;
}

bool has_text(const QImage& image, const QRect& strip) {
    for (int y = std::max(strip.top(), 0); y <= std::min(strip.bottom(), image.height() - 1); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // qGray weighs (11 r + 16 g + 5 b) / 32, so the pure green highlight background gives
            // 127 and is not taken for text, while white gives 255.
            if (qGray(image.pixel(x, y)) > 128) return true;
        }
    }
    return false;
}

TEST(LazyTextLayout, LaidOutWholeItBreaksAndWrapsLinesAsATextDocumentDoes) {
    const std::string words = repeated("several words in a row ", 40);
    const std::string lines = repeated("a line of text\n", 3000);  // pieces end at line feeds
    const char* cases[] = {
        "",
        "a",
        "a\nb",
        "a\n",
        "\n\n",
        "a\r\nb\r\n",
        "a\rb",
        "a\xE2\x80\xA9"
        "b",  // paragraph separator
        "tab\tstops\tand\ttabs",
        "emoji \xF0\x9F\x98\x80\xF0\x9F\x98\x80 and accents \xC3\xA9\xC3\xA8",
        "a_word_far_too_long_for_any_line_of_the_narrow_widths_so_it_breaks_anywhere_instead",
    };
    std::vector<std::string> texts(std::begin(cases), std::end(cases));
    texts.push_back(words);
    texts.push_back(lines);
    // 3000 lines of 15 bytes make 45,000, which must lie between the two limits: more than one
    // piece, yet short enough to be laid out exactly at once.
    ASSERT_LE(lines.size(), LazyTextLayout::EXACT_BYTES);
    ASSERT_GT(lines.size(), LazyTextLayout::PIECE_BYTES);
    for (const int width : {60, 300}) {
        for (const std::string& text : texts) {
            LazyTextLayout layout(text_font(), {});
            layout.set_width(width);
            layout.set_text(text, {});
            EXPECT_EQ(layout.exact_piece_count(), layout.piece_count());
            EXPECT_EQ(layout.height(), document_height(text, width)) << width << " '" << text.substr(0, 30) << "'";
        }
    }
}

TEST(LazyTextLayout, ALongTextIsLaidOutOnlyWhereAskedAndDrawnEvenBeforeThat) {
    // Each line holds two-, three- and four-byte characters before its word.
    const std::string line = "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80 word\n";
    const int line_count = 20000;
    const std::string text = repeated(line, line_count);
    ASSERT_GT(text.size(), LazyTextLayout::EXACT_BYTES);
    const auto word_of = [&](int line_index) {
        const std::size_t begin = static_cast<std::size_t>(line_index) * line.size() + 10;
        return FormatSpan{.begin = begin, .end = begin + 4, .format = 0};
    };
    LazyTextLayout layout(text_font(), {highlight()});
    layout.set_width(400);
    layout.set_text(text, {word_of(100), word_of(15000)});
    EXPECT_GT(layout.piece_count(), 10U);
    EXPECT_EQ(layout.exact_piece_count(), 0U);
    // Lines that never wrap, and the empty one after the last line feed: the estimate counts
    // them right.
    const int line_height = layout.height() / (line_count + 1);
    // The division above drops a remainder, so this makes sure that the estimate is a whole number
    // of lines.
    EXPECT_EQ(layout.height(), (line_count + 1) * line_height);

    // Not laid out yet, the first piece is drawn all the same, its match on its line.
    const QImage early = drawn(layout, QRect(0, 99 * line_height, 400, 3 * line_height));
    EXPECT_FALSE(has_colour(early, QRect(0, 0, 400, line_height), QColor("#00FF00")));
    EXPECT_TRUE(has_colour(early, QRect(0, line_height, 400, line_height), QColor("#00FF00")));
    EXPECT_TRUE(has_text(early, QRect(0, 0, 400, line_height)));

    const int far = 15000 * line_height;
    EXPECT_FALSE(layout.lay_out(far - line_height, far + 2 * line_height));
    // Three lines can straddle a border between pieces, so one or two are made exact and the rest
    // stay estimated.
    EXPECT_GE(layout.exact_piece_count(), 1U);
    EXPECT_LE(layout.exact_piece_count(), 2U);
    const QImage late = drawn(layout, QRect(0, far - line_height, 400, 3 * line_height));
    EXPECT_FALSE(has_colour(late, QRect(0, 0, 400, line_height), QColor("#00FF00")));
    EXPECT_TRUE(has_colour(late, QRect(0, line_height, 400, line_height), QColor("#00FF00")));
    EXPECT_TRUE(has_text(late, QRect(0, 2 * line_height, 400, line_height)));
}

TEST(LazyTextLayout, TheEndOfATextMillionsOfPixelsTallIsDrawn) {
    // Ten million lines: far past the heights a window or the text engine's numbers reach.
    const std::string text = "first\n" + repeated("a\n", 10'000'000) + "last line";
    LazyTextLayout layout(text_font(), {highlight()});
    layout.set_width(300);
    layout.set_text(text, {FormatSpan{.begin = text.size() - 4, .end = text.size(), .format = 0}});
    const int height = layout.height();
    EXPECT_GT(height, 1 << 25);
    layout.lay_out(height - 100, height);
    // The height is read again because lay_out may replace estimates by exact values. "first", ten
    // million "a" and "last line" make 10,000,002 lines.
    const int line_height = layout.height() / 10'000'002;
    ASSERT_GT(line_height, 0);
    const QImage end = drawn(layout, QRect(0, layout.height() - line_height, 300, line_height));
    EXPECT_TRUE(has_text(end, end.rect()));
    EXPECT_TRUE(has_colour(end, end.rect(), QColor("#00FF00")));
}

TEST(LazyTextLayout, ANewWidthOrTextStartsTheLayoutAfresh) {
    const std::string text = repeated("words that wrap again and again ", 4000);
    LazyTextLayout layout(text_font(), {});
    layout.set_width(400);
    layout.set_text(text, {});
    layout.lay_out(0, 100);
    EXPECT_GE(layout.exact_piece_count(), 1U);
    const int wide = layout.height();
    layout.set_width(200);
    // Line breaks depend on the width, so exact pieces from the old width are dropped.
    EXPECT_EQ(layout.exact_piece_count(), 0U);
    EXPECT_GT(layout.height(), wide);
    // A text short enough is exact at once, at any width.
    layout.set_owned_text("short", {});
    EXPECT_EQ(layout.exact_piece_count(), 1U);
    EXPECT_EQ(layout.text(), "short");
    EXPECT_EQ(layout.height(), document_height("short", 200));
}

}  // namespace
}  // namespace torvix
