/*
 * Checks how texts are searched: lower-casing, literal search with and without regard to case, a
 * block-wise finder for bytes, and regex search. The searches over whole texts give spans in code
 * points, with the end exclusive, whereas the finder gives byte offsets. The faster ways are held
 * against plain references, such as searching the lower-cased text or scanning byte by byte, over
 * many needles, texts, offsets and lengths.
 */
#include "client/query/text_search.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "client/query/ascii_caseless_finder.hpp"
#include "client/query/query_resources.hpp"
#include "client/query/regex_search.hpp"
#include "common/types/compiled_regex.hpp"
#include "common/util/utf8.hpp"

namespace torvix {
namespace {

using Spans = std::vector<Indices>;

// Each code point is lowered without regard to its neighbours, so the last letter of "ΣΊΣΥΦΟΣ"
// becomes "σ" and not the final form "ς".
TEST(LowerCaseTextTest, MapsEachCodePointAndKeepsTheirNumber) {
    const struct {
        std::string text;
        std::string expected;
    } cases[] = {
        {"The CAT", "the cat"},
        {"ÄÖÜ Straße", "äöü straße"},
        {"\xC4\xB0stanbul", "istanbul"},  // capital I with dot above: two bytes become one
        {"", ""},
        {"ΣΊΣΥΦΟΣ", "σίσυφοσ"},
        {"A\xC8\xBA\xC8\xBA" "B", "a\xE2\xB1\xA5\xE2\xB1\xA5" "b"},  // two bytes become three
        {"A\xFF" "B", "a\xFF" "b"},  // not UTF-8: kept
    };
    for (const auto& c : cases) {
        const std::string lowered = lower_case_text(c.text);
        EXPECT_EQ(lowered, c.expected) << c.text;
        // Equal counts are what lets a span found in the lowered text stand for the same place in
        // the original, even where the number of bytes has changed.
        EXPECT_EQ(code_point_count(lowered), code_point_count(c.text)) << c.text;
    }
}

// The search goes on from the end of each hit, so "aa" in "aaaa" gives two spans, not three. In
// "un café, deux cafés" the second hit starts at 14, although the two-byte "é" before it puts it
// at byte 15. An empty needle is never found.
TEST(LiteralSearcherTest, FindsNonOverlappingOccurrencesInCodePoints) {
    const struct {
        std::string needle;
        std::string haystack;
        Spans expected;
    } cases[] = {
        {"aa", "aaaa", {{0, 2}, {2, 4}}},
        {"a", "banana", {{1, 2}, {3, 4}, {5, 6}}},
        {"cat", "the cat sat", {{4, 7}}},
        {"café", "un café, deux cafés", {{3, 7}, {14, 18}}},
        {"é", "ééé", {{0, 1}, {1, 2}, {2, 3}}},
        {"dog", "the cat", {}},
        {"long needle", "short", {}},
        {"", "anything", {}},
    };
    for (const auto& c : cases) {
        const LiteralSearcher searcher(c.needle);
        Spans found;
        EXPECT_EQ(searcher.find_all(c.haystack, found), !c.expected.empty()) << c.needle;
        EXPECT_EQ(found, c.expected) << c.needle << " in " << c.haystack;
    }
}

// Searching the texts as they are must give exactly what searching their lower-cased forms
// gives: every needle against every text, with the code points whose lower-casing changes the
// byte length or leaves ASCII, final sigma, emoji and bytes that are not UTF-8.
TEST(LiteralSearcherTest, IgnoringCaseGivesTheSpansOfTheLowerCasedTexts) {
    const std::vector<std::string> texts{
        "",
        "The cat. THE CAT! tHe end",
        "\u0130stanbul, ISTANBUL and istanbul",
        "\u212Aelvin, KELVIN, kelvin, \u212A",
        "I\u0130i\u0131 k\u212AK",
        "Stra\u00dfe STRASSE \u1E9E strasse \u00df",
        "\u039F\u0394\u039F\u03A3 \u03BF\u03B4\u03BF\u03C2 \u03C3\u03C2\u03A3",
        "\U0001F600 game \U0001F3B2GAME\U0001F525 \U0001F600",
        "bad \xFF bytes \xC3 then \xE2\x84 kelvin \xF0\x9F\x98 game \x80",
        "A\u023A\u023A B \u023a cat",
        "\u212A",
        "k\u212Ai\u0130",
        "\u0130kit",
        "a sentence of ASCII ending in \u0130",
        "kit kit kit kit kit kit \u212Ait",
        "\u00c9COLE \u00e9cole d\u00e9j\u00e0 Caf\u00c9 caf\u00e9 SM\u00d6RG\u00c5SBORD",
        "\uFB01ne FINE \uFB01",
        "aaaa AAAA aAaA",
        "a long line so that the scan runs over whole blocks: the THE ThE tHe, castle CASTLE "
        "cas tle, then \u0130 and \u212A late in the text, and finally the end the",
    };
    const std::vector<std::string> needles{
        "the", "The", "t", "e", "istanbul", "\u0130stanbul", "i", "k", "\u212Aelvin", "kelvin", "stra\u00dfe",
        "\u1E9E", "ss", "\u03c3", "\u03c2", "\u03a3", "\u03bf\u03b4\u03bf\u03c3", "\U0001F600", "game",
        "\U0001F3B2game", "bytes", "\xFF", "\xE2\x84", "\u2C65", "\u00e9cole", "sm\u00f6rg\u00e5sbord", "fine",
        "\uFB01", "aa", " ", "castle", "the end", "text, and",
    };
    // The buffer starts with stale content and is shared by all calls below, so a result that
    // depended on what it held before would show up.
    std::string buffer = "left over from an earlier text";
    for (const std::string& needle : needles) {
        // The needle is lowered before the searcher is built; the calls that ignore case are then
        // given the text untouched.
        const LiteralSearcher searcher(lower_case_text(needle));
        for (const std::string& text : texts) {
            Spans expected;
            const bool expected_found = searcher.find_all(lower_case_text(text), expected);
            // The marker span must still be in front afterwards: the search appends to the
            // caller's list and does not clear it.
            Spans found{{-1, -1}};
            EXPECT_EQ(searcher.find_all_ignoring_case(text, found, buffer), expected_found) << needle << " in " << text;
            expected.insert(expected.begin(), Indices{-1, -1});
            EXPECT_EQ(found, expected) << needle << " in " << text;
            // The yes-or-no form has to agree with the full search for the same needle and text.
            EXPECT_EQ(searcher.occurs_ignoring_case(text, buffer), expected_found) << needle << " in " << text;
        }
    }
}

// Spans refer to the code points of the original text: the Kelvin sign takes three bytes but
// counts as one, so the first "kit" ends at 3 and the second starts at 4, after the space.
TEST(LiteralSearcherTest, IgnoringCaseFindsWhatThePlainTextCannotShow) {
    const struct {
        std::string needle;
        std::string text;
        Spans expected;
    } cases[] = {
        {"kit", "\u212AIT kit", {{0, 3}, {4, 7}}},                      // Kelvin sign: three bytes for k
        {"istanbul", "\u0130STANBUL", {{0, 8}}},                       // two bytes for i
        {"\u00f6l", "\u00d6L \u00f6l", {{0, 2}, {3, 5}}},
        {"\u03c3", "\u03a3\u03c2\u03c3", {{0, 1}, {2, 3}}},            // final sigma stays apart
        {"game", "\U0001F3B2GAME", {{1, 5}}},                          // after a four-byte code point
        {"", "anything", {}},
    };
    std::string buffer;
    for (const auto& c : cases) {
        const LiteralSearcher searcher(lower_case_text(c.needle));
        Spans found;
        EXPECT_EQ(searcher.find_all_ignoring_case(c.text, found, buffer), !c.expected.empty()) << c.needle;
        EXPECT_EQ(found, c.expected) << c.needle << " in " << c.text;
    }
}

// The block scan against a byte-by-byte one, at every offset and length around its block size.
TEST(AsciiCaselessFinderTest, AgreesWithAByteByByteScanAtEveryOffset) {
    // Folds A to Z in the text by adding 32 and compares the needle's byte as it stands. '@' and
    // '`' also lie 32 apart but are not letters, so they must stay different.
    const auto folds_to = [](char text_byte, char needle_byte) {
        const auto byte = static_cast<unsigned char>(text_byte);
        return (byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte + 32) : text_byte) == needle_byte;
    };
    for (const std::string needle : {"a", "ab", "the", "a@b", "[x]", "castle in the sky, far away"}) {
        const AsciiCaselessFinder finder(needle);
        for (std::size_t length = 0; length <= 70; ++length) {
            // The bound keeps the needle, written below, inside the text; a length shorter than
            // the needle runs no case.
            for (std::size_t at = 0; at + needle.size() <= length; at += 7) {
                // Near misses everywhere: the needle's first and last bytes, '@' against '`', bytes
                // beyond ASCII; the needle itself, in upper case, at one offset.
                std::string text(length, needle.front());
                // Index 1 gets 0xC3, index 4 the '`', index 7 0xC3 again; the bytes between keep
                // the needle's first byte.
                for (std::size_t i = 1; i < length; i += 3) text[i] = static_cast<char>(i % 2 ? 0xC3 : '`');
                for (std::size_t i = 0; i < needle.size(); ++i) {
                    const char c = needle[i];
                    // Planting the needle in upper case makes a hit depend on the folding of the
                    // text.
                    text[at + i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
                }
                // The start may lie past the end: with length 4 it reaches 5, where nothing may be
                // found.
                for (std::size_t from = 0; from <= length + 1; from += 5) {
                    std::optional<std::size_t> expected;
                    // Takes the earliest place at or after the start where each byte folds to the
                    // needle's. The planted offset cannot simply be expected, since the filler may
                    // match sooner, as it does for the needle "a".
                    for (std::size_t p = from; p + needle.size() <= length && !expected; ++p) {
                        bool all = true;
                        for (std::size_t i = 0; i < needle.size() && all; ++i) all = folds_to(text[p + i], needle[i]);
                        if (all) expected = p;
                    }
                    EXPECT_EQ(finder.find(text, from), expected) << needle << " in " << text << " from " << from;
                }
            }
        }
    }
}

// A pair of forms differing by one bit in one byte is found in one scan, both forms and nothing
// else; other pairs are not pairs.
TEST(AsciiCaselessFinderTest, FindsBothFormsOfACasePairAndNothingElse) {
    const std::string lower = "\xC3\xB6";  // ö
    const std::string upper = "\xC3\x96";  // Ö
    // The second bytes, 0xB6 and 0x96, differ in the bit 0x20 alone, which lets one scan look for
    // both forms.
    const auto finder = AsciiCaselessFinder::of_case_pair(upper, lower);
    ASSERT_TRUE(finder.has_value());
    const std::string filler(40, 'x');
    // The wrong forms each come close: 0xA6 and 0x86 are off by the bit 0x10, 0xB7 by the lowest
    // bit, and 0xE3 differs by 0x20 but in the first byte. The last two are halves of the
    // character.
    for (const auto& [form, found] : std::vector<std::pair<std::string, bool>>{
             {lower, true}, {upper, true}, {"\xC3\xA6", false}, {"\xC3\x86", false}, {"\xC3\xB7", false},
             {"\xE3\xB6", false}, {"\xC3", false}, {"\xB6", false}}) {
        // The third position appends the form, so it has to be found with no bytes after it.
        for (const std::size_t at : {std::size_t{0}, std::size_t{17}, filler.size()}) {
            std::string text = filler;
            text.insert(at, form);
            EXPECT_EQ(finder->find(text, 0), found ? std::optional<std::size_t>(at) : std::nullopt)
                << testing::PrintToString(form) << " at " << at;
        }
    }
    // Refused here are equal forms, forms that differ in the lowest bit instead of 0x20, forms of
    // unequal length, and forms that differ in both bytes.
    EXPECT_FALSE(AsciiCaselessFinder::of_case_pair(lower, lower).has_value());
    EXPECT_FALSE(AsciiCaselessFinder::of_case_pair(lower, "\xC3\xB7").has_value());
    EXPECT_FALSE(AsciiCaselessFinder::of_case_pair("\xC3\xB6\x80", lower).has_value());
    EXPECT_FALSE(AsciiCaselessFinder::of_case_pair("\xE3\x96", lower).has_value());
}

// Going on from the end of each occurrence, the scan must see every watched byte of the text,
// wherever it stands, and report none in a text without one.
TEST(AsciiCaselessFinderTest, SeesEveryWatchedByteAcrossItsOccurrences) {
    for (const std::string needle : {"k", "ki", "kite in the sky"}) {
        const AsciiCaselessFinder finder(needle, "\xC4\xE2");
        for (std::size_t length = 0; length <= 60; ++length) {
            std::string text;
            while (text.size() < length) text += (text.size() % 7 == 3) ? std::string("\xC3\xA9") : needle + " ";
            // The loop adds whole pieces and can overshoot, so the text is cut to the exact
            // length, perhaps in the middle of a needle or of "é".
            text.resize(length);
            // The last round, with the position equal to the length, places no watched byte and
            // expects the flag to stay false.
            for (std::size_t watched = 0; watched <= length; ++watched) {
                std::string with_byte = text;
                if (watched < length) with_byte[watched] = static_cast<char>(watched % 2 ? 0xC4 : 0xE2);
                // The same flag goes into each call of find, so it gathers what the stretches
                // between hits contain. The final call finds no needle but still has to cover the
                // tail. A watched byte may also overwrite part of a needle and so remove that hit.
                bool saw = false;
                std::size_t from = 0;
                while (const auto hit = finder.find(with_byte, from, saw)) from = *hit + needle.size();
                EXPECT_EQ(saw, watched < length) << needle << " in " << with_byte << " at " << watched;
            }
        }
    }
}

// An empty match may stand where the match before it ended: "a*" in "baaa" gives 0 to 0, 1 to 4
// and 4 to 4. "^" also matches after a final newline, hence the span at 4 in "a\né\n", where "é"
// counts as one.
TEST(RegexSearchTest, FindsAllMatchesWithTheEmptyMatchRule) {
    const struct {
        std::string pattern;
        std::string subject;
        Spans expected;
    } cases[] = {
        {"a*", "baaa", {{0, 0}, {1, 4}, {4, 4}}},
        {"^", "abc", {{0, 0}}},
        {"^chapter", "Chapter one\nchapter two\nno chapter", {{0, 7}, {12, 19}}},
        {"^$", "x\n", {{2, 2}}},
        {"^", "a\n\u00e9\n", {{0, 0}, {2, 2}, {4, 4}}},
        {"$", "\u00e9\n", {{1, 1}, {2, 2}}},
        {"a.b", "a\nb", {{0, 3}}},
        {"x*", "", {{0, 0}}},
        {"\\w+", "über café", {{0, 4}, {5, 9}}},
        {"É", "été", {{0, 1}, {2, 3}}},
        {"(a)(b)", "abab", {{0, 2}, {2, 4}}},
        {"z", "abc", {}},
    };
    for (const auto& c : cases) {
        const CompiledRegex regex(c.pattern);
        QueryResources resources;
        Spans found;
        EXPECT_EQ(find_all_regex_matches(regex, c.subject, resources.match_data(), found), !c.expected.empty());
        EXPECT_EQ(found, c.expected) << c.pattern << " in " << c.subject;
    }
}

// Each "a" can be matched in two ways, so the ways to fail double with each letter over forty of
// them. The lone "c" at the end would match, but the search must give up with an exception before
// reaching it, not report that nothing was found.
TEST(RegexSearchTest, APageBeyondTheLimitsEndsTheSearchWithAnError) {
    const CompiledRegex regex("(a|a)*c");
    QueryResources resources;
    Spans found;
    EXPECT_THROW((void)find_all_regex_matches(regex, std::string(40, 'a') + " c", resources.match_data(), found),
                 RegexMatchError);
}

// The stray byte raises no error and does not count as a character for ".", and the match before
// it is still reported.
TEST(RegexSearchTest, BytesThatAreNotUtf8AreNeverMatched) {
    const CompiledRegex regex(".");
    QueryResources resources;
    Spans found;
    EXPECT_TRUE(find_all_regex_matches(regex, "a\xFF", resources.match_data(), found));
    EXPECT_EQ(found, (Spans{{0, 1}}));
}

}  // namespace
}  // namespace torvix
