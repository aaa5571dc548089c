/*
 * Tests text positions written as "row.column", with rows counted from 1 and columns from 0 in
 * UTF-16 units. The cases cover finding the position after a text, turning a position back into an
 * index into a string, and parsing and printing the written form. Characters that need two UTF-16
 * units appear throughout, because the string index counts whole characters and so differs from
 * the column.
 */
#include "client/view/gui/util/text_index.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace torvix {
namespace {

// The literal is split because \x80 followed directly by "a" would be read as one longer hex
// escape.
const std::string EMOJI_A = "\xF0\x9F\x98\x80" "a";  // U+1F600 then "a"

TEST(TextIndex, MovesOverTextCountingUtf16Columns) {
    struct Case {
        std::string text;
        TextIndex expected;
    };
    const Case cases[] = {
        {"", TextIndex(1, 0)},
        {EMOJI_A, TextIndex(1, 3)},
        {"ab\ncd", TextIndex(2, 2)},
        {"ab\n", TextIndex(2, 0)},
        {"\xC3\xA9\xE2\x82\xAC", TextIndex(1, 2)},  // é and € are one column each
    };
    for (const Case& c : cases) EXPECT_EQ(TextIndex::from_text(c.text), c.expected) << c.text;
    // A line feed starts the column again from 0: from 2.1, the "x" is left behind with row 2 and
    // "y" leads to 3.1.
    EXPECT_EQ(TextIndex(2, 1).move_with_text("x\ny"), TextIndex(3, 1));
}

TEST(TextIndex, ToStringIndexFindsTheCharacterAtOrPastThePosition) {
    const std::string ten_then_more = "0123456789\nabc";
    struct Case {
        std::string text;
        TextIndex index;
        std::size_t expected;
    };
    // Row 2 starts at index 11, after ten digits and a line feed, so 2.1 gives 12. Positions
    // outside the text are not errors: they stop at the end of their row or of the text.
    const Case cases[] = {
        {EMOJI_A, TextIndex(1, 2), 1},         // the letter after the emoji
        {EMOJI_A, TextIndex(1, 1), 1},         // inside the emoji: the next character
        {EMOJI_A, TextIndex(1, 0), 0},
        {ten_then_more, TextIndex(1, 50), 10},  // past the row's end: its line feed
        {ten_then_more, TextIndex(2, 1), 12},
        {ten_then_more, TextIndex(2, 9), 14},   // past the last row: the length
        {ten_then_more, TextIndex(7, 0), 14},
        {"", TextIndex(1, 0), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.index.to_string_index(c.text), c.expected) << c.index.to_string() << " in " << c.text;
    }
}

TEST(TextIndex, ParsesOnlyTwoIntegerPartsWithinRange) {
    struct Case {
        std::string text;
        std::optional<TextIndex> expected;
    };
    // Row 0 and negative columns are refused although they are integers, and so is anything left
    // over after the second number, as in "1.2x".
    const Case cases[] = {
        {"1.0", TextIndex(1, 0)},
        {"12.34", TextIndex(12, 34)},
        {"0.5", std::nullopt},
        {"2.-1", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1", std::nullopt},
        {"a.1", std::nullopt},
        {"1.", std::nullopt},
        {".1", std::nullopt},
        {"1.2x", std::nullopt},
        {"end", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(TextIndex::try_parse_str_index(c.text), c.expected) << c.text;
    // Missing and unreadable input both fall back to 1.0, the start of the text.
    EXPECT_EQ(TextIndex::parse_str_index_or_default(std::nullopt), TextIndex(1, 0));
    EXPECT_EQ(TextIndex::parse_str_index_or_default("x.y"), TextIndex(1, 0));
    EXPECT_EQ(TextIndex::parse_str_index_or_default("3.4"), TextIndex(3, 4));
    EXPECT_EQ(TextIndex(3, 4).to_string(), "3.4");
}

TEST(TextIndex, Utf16LengthCountsSupplementaryCharactersTwice) {
    // EMOJI_A is five bytes and two characters but three units: two for the emoji and one for the
    // letter. The next text has four bytes and three units.
    EXPECT_EQ(utf16_length(EMOJI_A), 3U);
    EXPECT_EQ(utf16_length("a\xC3\xA9\n"), 3U);
}

}  // namespace
}  // namespace torvix
