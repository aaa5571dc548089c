/*
 * Checks the literals that can be taken from the start of a pattern, and the prefilter that uses
 * such literals to pass over texts in which the pattern cannot match. The filter may let through a
 * text without a match but must not hold back one with a match, so it is compared with the regex
 * search itself over many texts. A separate test establishes which characters beyond ASCII match
 * an ASCII letter or digit when case is ignored.
 */
#include "client/query/regex_prefilter.hpp"

#include <gtest/gtest.h>

#include <set>

#include "client/query/regex_search.hpp"
#include "common/util/utf8.hpp"

namespace torvix {
namespace {

using Literals = std::vector<std::string>;

// Each expected list holds lower-cased literals, one of which must begin any match; an empty list
// means that nothing can be promised. A quantifier that allows zero repeats costs the last letter:
// "keep?" gives "kee" and "k?" gives nothing, while "keep+" keeps all four letters.
TEST(RegexPrefilterTest, RequiredLeadingLiterals) {
    const std::vector<std::pair<std::string, Literals>> cases{
        {"keep\\s+going", {"keep"}},
        {"KeEp", {"keep"}},
        {"keep", {"keep"}},
        {"keep?", {"kee"}},
        {"keep*x", {"kee"}},
        {"keep{0,2}", {"kee"}},
        {"keep+", {"keep"}},
        {"k", {"k"}},
        {"k?", {}},
        {"(wait|rest)\\s+(again|now)", {"wait", "rest"}},
        {"(?:Wait|REST)x", {"wait", "rest"}},
        {"(wait|rest)?x", {}},
        {"(wait|rest)*x", {}},
        {"(wait|)x", {}},
        {"(wait|re(st))", {}},
        {"(wait|r.st)", {}},
        {"(?<n>wait|rest)", {}},
        {"(?=wait)wa", {}},
        {"(?i)keep", {}},
        {"(*UTF)keep", {}},
        // Another branch at the top level may match without the literal.
        {"keep|going", {}},
        {"keep(a)|going", {}},
        {"keep[|]x", {"keep"}},
        {"keep[]|]x", {"keep"}},
        {"keep[^]|]x", {"keep"}},
        {"keep[[:alpha:]|]x", {"keep"}},
        {"keep\\|x", {"keep"}},
        {"keep\\Q|\\E", {"keep"}},
        {"keep\\Q[\\E|going]", {}},
        {"keep(a|b)c", {"keep"}},
        {"keep(?:a|b)c", {"keep"}},
        // Syntax that could change how the rest reads, or that does not close, gives nothing.
        {"keep(?x)#[\n|going]", {}},
        {"keep(?#[)|going]", {}},
        {"keep(?(1)a|b)", {}},
        {"keep(?R)", {}},
        {"keep(*SKIP)", {}},
        {"keep(", {}},
        {"keep)", {}},
        {"keep[abc", {}},
        {"", {}},
        {".keep", {}},
        {"\\bkeep", {}},
        {"ké", {"k"}},
    };
    for (const auto& [pattern, expected] : cases) {
        EXPECT_EQ(required_leading_literals(pattern), expected) << pattern;
    }
}

// Case-insensitive patterns match an ASCII letter with something beyond ASCII only for these two
// (the Kelvin sign lower-cases to "k"; the long s does not lower-case to "s", so it is watched for).
TEST(RegexPrefilterTest, OnlyKAndSHaveCaseInsensitivePartnersBeyondAscii) {
    std::string every_code_point_beyond_ascii;
    for (char32_t code_point = 0x80; code_point < 0x110000; ++code_point) {
        // Surrogates have no valid UTF-8 form, so they are left out to keep the text well-formed.
        if (code_point < 0xD800 || code_point > 0xDFFF) append_utf8(every_code_point_beyond_ascii, code_point);
    }
    std::set<std::pair<char, std::string>> partners;
    RegexMatchData match_data;
    for (const char letter : std::string_view("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789")) {
        const CompiledRegex regex(std::string(1, letter));
        // The offsets count bytes, as substr needs them: a match on the Kelvin sign is three bytes
        // long. The set folds repeated finds into one entry.
        regex.for_each_match(every_code_point_beyond_ascii, match_data, [&](std::size_t begin, std::size_t end) {
            partners.emplace(letter, every_code_point_beyond_ascii.substr(begin, end - begin));
        });
    }
    const std::string kelvin = "\xE2\x84\xAA";
    const std::string long_s = "\xC5\xBF";
    EXPECT_EQ(partners, (std::set<std::pair<char, std::string>>{{'k', kelvin}, {'K', kelvin}, {'s', long_s}, {'S', long_s}}));
    EXPECT_EQ(lower_case_text(kelvin), "k");
}

// Whatever the pattern matches in a text, the prefilter lets the text through.
TEST(RegexPrefilterTest, PassesEveryTextThePatternMatchesIn) {
    const std::vector<std::string> patterns{"keep\\s+going", "(wait|rest)\\s+(again|now)", "kiss", "Sis+y",
                                            "(?:ask|kelp)", "istanbul", "castle.*gate", "STRESS"};
    // Beside plain hits and misses there are Kelvin signs for "k", long s for "s", dotted and
    // dotless i, invalid bytes around a hit, and near misses such as "cast le gate".
    const std::vector<std::string> texts{
        "", "keep going", "KEEP   GOING", "\xE2\x84\xAA" "eep going", "kee going", "wait now", "REST\nagain",
        "ki\xC5\xBF" "s", "KISS", "si\xC5\xBF\xC5\xBFy", "s\xC3\xAF" "ssy", "\xE2\x84\xAA" "elp", "a\xC5\xBF" "k",
        "\xC4\xB0stanbul", "istanbul", "\xC4\xB1stanbul", "castle and gate", "cast le gate", "stre\xC5\xBF\xC5\xBF",
        "\xF0\x9F\x98\x80 keep \xF0\x9F\x98\x80 going", "bad \xFF\xFE keep going \xC3", "KEEP\tGOING",
        "restwait again", "nothing here at all"};
    // Both scratch objects are reused for the whole run, so each call meets what the one before it
    // left behind.
    std::string buffer;
    RegexMatchData match_data;
    for (const std::string& pattern : patterns) {
        const CompiledRegex regex(pattern);
        const RegexPrefilter prefilter(regex);
        // An inactive filter passes any text, and the comparison below would then prove nothing.
        EXPECT_TRUE(prefilter.is_active()) << pattern;
        int passed = 0;
        for (const std::string& text : texts) {
            std::vector<Indices> spans;
            const bool matched = find_all_regex_matches(regex, text, match_data, spans);
            const bool may_match = prefilter.may_match(text, buffer);
            // The check runs one way: a match demands a pass, whereas a pass without a match is
            // allowed.
            if (matched) {
                EXPECT_TRUE(may_match) << pattern << " in " << text;
            }
            passed += may_match ? 1 : 0;
        }
        // A filter that passed each text would satisfy the check above, so at least one text has
        // to be held back.
        EXPECT_LT(passed, static_cast<int>(texts.size())) << pattern << ": passes everything";
    }
}

// Two letters are too few to filter on, and one such branch, "ab" in "(ab|cde)", is enough to
// switch the filter off; three letters suffice, as "(?:ask|kelp)" above shows. ".*" has no literal
// at all. The last pattern begins with "keep" but is compiled as extended, where spaces and "#"
// read differently.
TEST(RegexPrefilterTest, InactiveForShortLiteralsAndCommentedPatterns) {
    std::string buffer;
    for (const auto& [pattern, flags] : std::vector<std::pair<std::string, std::uint32_t>>{
             {"ab\\s", CompiledRegex::QUERY_FLAGS},
             {"(ab|cde)", CompiledRegex::QUERY_FLAGS},
             {".*", CompiledRegex::QUERY_FLAGS},
             {"keep # comment", CompiledRegex::QUERY_FLAGS | PCRE2_EXTENDED}}) {
        const RegexPrefilter prefilter(CompiledRegex(pattern, flags));
        EXPECT_FALSE(prefilter.is_active()) << pattern;
        EXPECT_TRUE(prefilter.may_match("nothing", buffer)) << pattern;
    }
}

}  // namespace
}  // namespace torvix
