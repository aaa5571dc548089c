#include "client/query/text_search.hpp"

#include <gtest/gtest.h>

#include "client/query/query_resources.hpp"
#include "client/query/regex_search.hpp"
#include "common/types/compiled_regex.hpp"
#include "common/util/utf8.hpp"

namespace torvix {
namespace {

using Spans = std::vector<Indices>;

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
        EXPECT_EQ(code_point_count(lowered), code_point_count(c.text)) << c.text;
    }
}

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

TEST(RegexSearchTest, APageBeyondTheLimitsEndsTheSearchWithAnError) {
    const CompiledRegex regex("(a|a)*c");
    QueryResources resources;
    Spans found;
    EXPECT_THROW((void)find_all_regex_matches(regex, std::string(40, 'a') + " c", resources.match_data(), found),
                 RegexMatchError);
}

TEST(RegexSearchTest, BytesThatAreNotUtf8AreNeverMatched) {
    const CompiledRegex regex(".");
    QueryResources resources;
    Spans found;
    EXPECT_TRUE(find_all_regex_matches(regex, "a\xFF", resources.match_data(), found));
    EXPECT_EQ(found, (Spans{{0, 1}}));
}

}  // namespace
}  // namespace torvix
