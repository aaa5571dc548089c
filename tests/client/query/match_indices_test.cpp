/*
 * Checks how match spans cut a text into alternating normal and matched slices, and how spans are
 * picked out of a mixed list of field matches. slices_of records both callbacks of
 * iterate_match_indices in one list, so the order across them is checked as well. The selector
 * test builds matches by hand for two metadata fields, a tag list and a page, then asks for each
 * kind.
 */
#include "client/query/match_indices.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/query/tease_match.hpp"
#include "query_test_catalogue.hpp"

namespace torvix {
namespace {

struct Slice {
    bool is_matched;
    std::string text;
    bool is_first_item;
    bool is_last_item;
    friend bool operator==(const Slice&, const Slice&) = default;
};

// Lets a failed comparison print the slices in readable form instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Slice& s) {
    return out << (s.is_matched ? "match" : "normal") << "('" << s.text << "', first=" << s.is_first_item
               << ", last=" << s.is_last_item << ")";
}

// Each string_view is copied into a string, so the recorded slices do not depend on the viewed
// text after the callback returns.
std::vector<Slice> slices_of(const std::string& text, const std::vector<Indices>& spans) {
    std::vector<Slice> slices;
    iterate_match_indices(
        text, spans, [&](std::string_view s, bool first, bool last) { slices.push_back({false, std::string(s), first, last}); },
        [&](std::string_view s, bool first, bool last) { slices.push_back({true, std::string(s), first, last}); });
    return slices;
}

struct SliceCase {
    std::string name;
    std::string text;
    // Half-open ranges counted in code points: {4, 7} in "the cat sat" is "cat".
    std::vector<Indices> spans;
    std::vector<Slice> expected;
};

class IterateMatchIndicesTest : public testing::TestWithParam<SliceCase> {};

TEST_P(IterateMatchIndicesTest, ReportsAlternatingSlices) {
    EXPECT_EQ(slices_of(GetParam().text, GetParam().spans), GetParam().expected);
}

// In the first case {5, 6} lies inside {4, 7} and disappears. Spans that touch are merged, so {0,
// 3} and {3, 5} give "abcde", and of {1, 2} and {1, 4} the longer wins. {0, 0} marks the whole
// text as matched, whatever other spans there are and even when the text is empty. With {3, 3} on
// "abc" the normal slice is not flagged as last and nothing follows it. In "über café" the second
// word ends at 9 code points, though at byte 11.
INSTANTIATE_TEST_SUITE_P(
    Cases, IterateMatchIndicesTest,
    testing::Values(
        SliceCase{"OverlapsAndGaps", "the cat sat", {{4, 7}, {5, 6}, {8, 11}},
                  {{false, "the ", true, false}, {true, "cat", false, false}, {false, " ", false, false},
                   {true, "sat", false, true}}},
        SliceCase{"NoSpans", "plain", {}, {{false, "plain", true, true}}},
        SliceCase{"WholeMatchMarkerWins", "the cat", {{4, 7}, {0, 0}}, {{true, "the cat", true, true}}},
        SliceCase{"WholeMatchOnEmptyText", "", {{0, 0}}, {{true, "", true, true}}},
        SliceCase{"TouchingSpansJoin", "abcdefg", {{0, 3}, {3, 5}},
                  {{true, "abcde", true, false}, {false, "fg", false, true}}},
        SliceCase{"MatchAtEndIsLast", "abcdef", {{3, 6}}, {{false, "abc", true, false}, {true, "def", false, true}}},
        SliceCase{"EmptySpanAtEndReportsNoLastSlice", "abc", {{3, 3}}, {{false, "abc", true, false}}},
        SliceCase{"DuplicatesHighlightOnce", "a cat", {{2, 5}, {2, 5}, {2, 5}},
                  {{false, "a ", true, false}, {true, "cat", false, true}}},
        SliceCase{"LongestOfEqualStartsKept", "abcdef", {{1, 2}, {1, 4}},
                  {{false, "a", true, false}, {true, "bcd", false, false}, {false, "ef", false, true}}},
        SliceCase{"OffsetsBeyondTextAreClipped", "abc", {{1, 9}}, {{false, "a", true, false}, {true, "bc", false, true}}},
        SliceCase{"CodePointOffsets", "über café", {{0, 4}, {5, 9}},
                  {{true, "über", true, false}, {false, " ", false, false}, {true, "café", false, true}}}),
    [](const testing::TestParamInfo<SliceCase>& info) { return info.param.name; });

TEST(SpanSelectorsTest, SelectSpansByPropertyBlockAndPageIdentity) {
    auto fields = query_test::tease_fields(1);
    // Both pages have the same text, so only their identity can tell them apart.
    fields.list_of_pages = query_test::pages({"same", "same"});
    const Tease tease(std::move(fields));
    const auto& page0 = tease.list_of_pages()[0];
    const auto& page1 = tease.list_of_pages()[1];
    const ListOfFieldMatches matches{
        std::make_shared<FieldItemMatch>(TeaseProperty::TITLE, std::vector<Indices>{{0, 1}}),
        std::make_shared<FieldItemMatch>(TeaseProperty::SUMMARY, std::vector<Indices>{{2, 3}}),
        std::make_shared<FieldItemMatch>(TeaseProperty::TITLE, std::vector<Indices>{{4, 5}}),
        std::make_shared<FieldListMatch>(TeaseProperty::LIST_OF_TAGS, 1, std::vector<Indices>{{0, 2}}),
        std::make_shared<FieldListMatch>(TeaseProperty::LIST_OF_TAGS, 0, std::vector<Indices>{{1, 2}}),
        std::make_shared<FieldPageListMatch>(page1, 1, std::vector<Indices>{{0, 4}}),
    };
    // The spans of both TITLE matches are joined in list order, and the SUMMARY match between them
    // is skipped.
    EXPECT_EQ(get_list_of_metadata_indices(TeaseProperty::TITLE, matches), (std::vector<Indices>{{0, 1}, {4, 5}}));
    EXPECT_TRUE(get_list_of_metadata_indices(TeaseProperty::AUTHOR_NAME, matches).empty());
    // The property alone is not enough for list fields: the tag at index 0 has a span too, and it
    // must not appear here.
    EXPECT_EQ(get_list_of_indexed_metadata_indices(TeaseProperty::LIST_OF_TAGS, 1, matches),
              (std::vector<Indices>{{0, 2}}));
    EXPECT_TRUE(get_list_of_indexed_metadata_indices(TeaseProperty::LIST_OF_TAGS, 2, matches).empty());
    EXPECT_EQ(get_matching_indices_for_page(page1, matches), (std::vector<Indices>{{0, 4}}));
    // An equal text on another page is no match for this one, since the match was made for page1.
    EXPECT_TRUE(get_matching_indices_for_page(page0, matches).empty());

    const TeaseMatch tease_match(3, tease, matches);
    // The six matches carry one span each, which adds up to 6.
    EXPECT_EQ(tease_match.get_match_count(), 6);
    EXPECT_EQ(tease_match.index_of_match(), 3);
}

}  // namespace
}  // namespace torvix
