/*
 * Checks UTF-8 handling at the level of code points: counting, offsets, decoding, encoding, case
 * mapping and character classes. Case mapping is expected to turn one code point into exactly one,
 * so that code point offsets found in lower-cased text also hold in the original. Two tests walk
 * large parts of the Unicode range to confirm facts that faster searches depend on.
 */
#include "common/util/utf8.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

namespace torvix {
namespace {

TEST(Utf8, CountsCodePointsNotBytes) {
    EXPECT_EQ(code_point_count(""), 0u);
    EXPECT_EQ(code_point_count("abc"), 3u);
    // Four code points in five bytes, since the last letter takes two.
    EXPECT_EQ(code_point_count("caf\u00e9"), 4u);
    EXPECT_EQ(code_point_count("\u732b\U0001F600x"), 3u);
}

TEST(Utf8, ConvertsBetweenByteAndCodePointOffsets) {
    const std::string text = "a\u00e9\U0001F600b";  // bytes: 1, 2, 4, 1
    EXPECT_EQ(byte_offset_of_code_point(text, 0), 0u);
    EXPECT_EQ(byte_offset_of_code_point(text, 1), 1u);
    EXPECT_EQ(byte_offset_of_code_point(text, 2), 3u);
    EXPECT_EQ(byte_offset_of_code_point(text, 3), 7u);
    EXPECT_EQ(byte_offset_of_code_point(text, 4), 8u);
    // An offset past the end is cut to the text's length of 8 bytes.
    EXPECT_EQ(byte_offset_of_code_point(text, 9), 8u);
    EXPECT_EQ(code_point_offset_of_byte(text, 7), 3u);
    // The end is exclusive, so 1 to 3 takes code points 1 and 2. A start after the end gives an
    // empty text.
    EXPECT_EQ(code_point_slice(text, 1, 3), "\u00e9\U0001F600");
    EXPECT_EQ(code_point_slice(text, 3, 1), "");
    EXPECT_EQ(code_point_slice(text, 2, 99), "\U0001F600b");
}

TEST(Utf8, DecodesAndEncodesRoundTrip) {
    // Covers the encoded lengths of one to four bytes, up to the highest code point.
    for (const char32_t code_point : {U'a', U'\u00e9', U'\u20ac', U'\U0001F600', U'\U0010FFFF'}) {
        std::string text;
        append_utf8(text, code_point);
        std::size_t position = 0;
        EXPECT_EQ(decode_utf8(text, position), code_point);
        EXPECT_EQ(position, text.size());
    }
}

TEST(Utf8, InvalidSequencesDecodeAsReplacementOneByteAtATime) {
    // In order: a byte that UTF-8 does not use, two sequences cut short, an overlong form of '/',
    // and an encoded surrogate. Moving on by one byte, not by the whole sequence, lets decoding
    // find the next valid character.
    for (const std::string& text : {std::string("\xff"), std::string("\xc3"), std::string("\xe2\x82"),
                                   std::string("\xc0\xaf"), std::string("\xed\xa0\x80")}) {
        std::size_t position = 0;
        EXPECT_EQ(decode_utf8(text, position), REPLACEMENT_CHARACTER) << text.size();
        EXPECT_EQ(position, 1u);
    }
}

struct CaseCase {
    std::string text;
    std::string lower;
    std::string upper;
};

TEST(Utf8, SimpleCaseMappingKeepsCodePointCount) {
    const std::vector<CaseCase> cases{
        {"The CAT", "the cat", "THE CAT"},
        {"\u00c9t\u00c9", "\u00e9t\u00e9", "\u00c9T\u00c9"},
        {"\u0130stanbul", "istanbul", "\u0130STANBUL"},
        {"\u03a3\u039f\u03a6\u0399\u0391", "\u03c3\u03bf\u03c6\u03b9\u03b1", "\u03a3\u039f\u03a6\u0399\u0391"},
        {"na\u00efve", "na\u00efve", "NA\u00cfVE"},
        {"\U0001F600 ok", "\U0001F600 ok", "\U0001F600 OK"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(code_point_count(to_lower(c.text)), code_point_count(c.text)) << c.text;
        EXPECT_EQ(to_lower(c.text), c.lower) << c.text;
        EXPECT_EQ(to_upper(c.text), c.upper) << c.text;
    }
    // Full case mapping would turn the sharp s into "SS" and give 7 code points; the simple
    // mapping keeps 6.
    EXPECT_EQ(code_point_count(to_upper("stra\u00dfe")), 6u);
    // Capital I with dot above maps to one code point, not two: highlights after it stay put.
    EXPECT_EQ(to_lower("\u0130"), "i");
}

TEST(Utf8, CaseMappingKeepsInvalidBytes) {
    // The literal is split because a hex escape takes all hex digits that follow, and "B" is one.
    const std::string text = "A\xff" "B";
    EXPECT_EQ(to_lower(text), "a\xff" "b");
}

TEST(Utf8, OnlyTheListedCodePointsLowerCaseFromBeyondAsciiIntoIt) {
    std::vector<char32_t> found;
    for (char32_t code_point = 0x80; code_point <= 0x10FFFF; ++code_point) {
        // Jumps over the surrogates U+D800 to U+DFFF, which are not characters and have no valid
        // UTF-8 form.
        if (code_point == 0xD800) code_point = 0xE000;
        if (to_lower_code_point(code_point) < 0x80) found.push_back(code_point);
    }
    // The walk goes upwards, so the constant must list its code points in ascending order as well.
    EXPECT_EQ(found, std::vector<char32_t>(std::begin(CODE_POINTS_LOWERING_INTO_ASCII),
                                           std::end(CODE_POINTS_LOWERING_INTO_ASCII)));
    for (const char32_t code_point : CODE_POINTS_LOWERING_INTO_ASCII) {
        std::string text = "text ";
        append_utf8(text, code_point);
        EXPECT_TRUE(has_code_point_lowering_into_ascii(text)) << text;
        // "text " is 5 bytes long, so this leaves the code point at the very start.
        EXPECT_TRUE(has_code_point_lowering_into_ascii(text.substr(5))) << text;
        // Dropping the last byte leaves an incomplete sequence, which must not match on its lead
        // byte alone.
        EXPECT_FALSE(has_code_point_lowering_into_ascii(text.substr(0, text.size() - 1))) << text;
    }
    // Near misses: these share single bytes with U+0130 (C4 B0) or U+212A (E2 84 AA) without
    // containing either. U+212B differs from the latter only in its last byte.
    for (const std::string text : {"", "plain ASCII", "\u00c4\u00b0 \u2184\u00aa \u212b", "\xC4 \xE2\x84"}) {
        EXPECT_FALSE(has_code_point_lowering_into_ascii(text)) << text;
    }
}

TEST(Utf8, FindsEveryCodePointLowerCasingToAGivenOne) {
    // Expected lists are in ascending order and include the code point itself when it is already
    // lower case. Capital sigma maps only to the ordinary small sigma, so the final form has just
    // itself.
    const struct {
        char32_t lower_cased;
        std::vector<char32_t> expected;
    } cases[] = {
        {U'k', {U'K', U'k', 0x212A}},
        {U'i', {U'I', U'i', 0x0130}},
        {U'\u00f6', {U'\u00d6', U'\u00f6'}},
        {U'\u00df', {U'\u00df', 0x1E9E}},
        {U'\u03c3', {U'\u03a3', U'\u03c3'}},
        {U'\u03c2', {U'\u03c2'}},
        {U'\u732b', {U'\u732b'}},
        {U'\U0001F600', {U'\U0001F600'}},
        {U'\U0001E922', {U'\U0001E900', U'\U0001E922'}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(code_points_lowering_to(c.lower_cased), c.expected) << static_cast<std::uint32_t>(c.lower_cased);
    }
    // The search for them stops at U+1FFFF: nothing past it has a case.
    for (char32_t code_point = 0x20000; code_point <= 0x10FFFF; ++code_point) {
        // ASSERT ends the test at the first mismatch instead of reporting up to a million of them.
        ASSERT_EQ(to_lower_code_point(code_point), code_point) << static_cast<std::uint32_t>(code_point);
    }
}

TEST(Utf8, ClassifiesWhiteSpaceAndWordCharacters) {
    for (const char32_t c : {U' ', U'\t', U'\n', U'\u00a0', U'\u3000', U'\u2003'}) EXPECT_TRUE(is_unicode_white_space(c));
    // U+200B, the zero width space, does not count as white space despite its name.
    for (const char32_t c : {U'a', U'-', U'\u00e9', U'\u200b'}) EXPECT_FALSE(is_unicode_white_space(c));
    // Letters without case and digits of other scripts, such as U+0663, count as word characters
    // too.
    for (const char32_t c : {U'a', U'Z', U'7', U'_', U'\u00e9', U'\u732b', U'\u0663'}) EXPECT_TRUE(is_word_code_point(c));
    for (const char32_t c : {U'-', U'+', U' ', U'$', U'\U0001F600'}) EXPECT_FALSE(is_word_code_point(c));
}

}  // namespace
}  // namespace torvix
