/*
 * Checks how text is shortened and marked for display, from a single cut up to whole fields with
 * matches. Small adapters turn callback output into strings or lists that can be compared. The
 * later tests combine the steps: a field is split at its matches, the parts around them are
 * shortened and the matches are highlighted. Several inputs sit exactly at a limit or one
 * character past it, so an off-by-one shows up.
 */
#include "client/output/ellipsis.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/output/iterate_through_lines.hpp"
#include "client/output/text_markup.hpp"

namespace torvix {
namespace {

std::string ellipsified(std::string_view text, std::size_t width, EllipsisLocation location) {
    std::string out;
    // Kept pieces and the ellipsis arrive through separate callbacks, so appending both to one
    // string rebuilds the shown text. The mark is one character, which makes expected lengths easy
    // to count.
    ellipsify_text(
        text, width, location, [&](std::string_view kept) { out += kept; }, [&] { out += "~"; });
    return out;
}

struct EllipsisCase {
    std::string name;
    std::string text;
    std::size_t width;
    EllipsisLocation location;
    std::string expected;
};

class EllipsifyTextTest : public ::testing::TestWithParam<EllipsisCase> {};

TEST_P(EllipsifyTextTest, KeepsTheEndsTheLocationAsks) {
    const EllipsisCase& c = GetParam();
    EXPECT_EQ(ellipsified(c.text, c.width, c.location), c.expected);
}

// With LEFT or RIGHT the ellipsis counts towards the width: six characters at width 5 leave four
// plus the mark. MIDDLE allows twice the width, so ten characters pass uncut, while eleven keep
// five at the start and four at the end, again ten with the mark. Width is counted in code points,
// not bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, EllipsifyTextTest,
    ::testing::Values(EllipsisCase{"LeftExactlyWidth", "abcde", 5, EllipsisLocation::LEFT, "abcde"},
                      EllipsisCase{"LeftOneOver", "abcdef", 5, EllipsisLocation::LEFT, "~cdef"},
                      EllipsisCase{"RightOneOver", "abcdef", 5, EllipsisLocation::RIGHT, "abcd~"},
                      EllipsisCase{"MiddleExactlyTwiceWidth", "abcdefghij", 5, EllipsisLocation::MIDDLE, "abcdefghij"},
                      EllipsisCase{"MiddleOneOver", "abcdefghijk", 5, EllipsisLocation::MIDDLE, "abcde~hijk"},
                      EllipsisCase{"CountsCodePoints", "ééééééé", 3, EllipsisLocation::RIGHT, "éé~"},
                      EllipsisCase{"LineFeedsAreCharacters", "a\nb\nc", 3, EllipsisLocation::LEFT, "~\nc"},
                      EllipsisCase{"EmptyText", "", 3, EllipsisLocation::MIDDLE, ""}),
    [](const auto& info) { return info.param.name; });

TEST(EllipsifyTextTest, AnEightyOneCharacterPageKeepsFortyAndThirtyNine) {
    // The 81 characters are one over the limit of 80; the cut drops the x and the first b.
    const std::string text = std::string(40, 'a') + "x" + std::string(40, 'b');
    EXPECT_EQ(ellipsified(text, 40, EllipsisLocation::MIDDLE), std::string(40, 'a') + "~" + std::string(39, 'b'));
}

TEST(EllipsisLocationTest, FollowsTheSlicePosition) {
    // The flags tell whether the slice is the first and the last of its field. A slice before the
    // first match keeps its end, next to the match, so its ellipsis goes on the left.
    EXPECT_EQ(from_position(true, true), EllipsisLocation::MIDDLE);
    EXPECT_EQ(from_position(true, false), EllipsisLocation::LEFT);
    EXPECT_EQ(from_position(false, true), EllipsisLocation::RIGHT);
    EXPECT_EQ(from_position(false, false), EllipsisLocation::MIDDLE);
}

std::vector<std::string> line_runs(std::string_view text) {
    std::vector<std::string> runs;
    iterate_through_lines(
        text, [&](std::string_view run) { runs.push_back("T:" + std::string{run}); },
        [&](std::string_view run) { runs.push_back("L:" + std::string(run.size(), 'n')); });
    return runs;
}

TEST(IterateThroughLinesTest, ReportsAlternatingRuns) {
    using Runs = std::vector<std::string>;
    EXPECT_EQ(line_runs(""), (Runs{"T:"}));
    EXPECT_EQ(line_runs("abc"), (Runs{"T:abc"}));
    EXPECT_EQ(line_runs("\n\nab"), (Runs{"L:nn", "T:ab"}));
    EXPECT_EQ(line_runs("a\n\nb\n"), (Runs{"T:a", "L:nn", "T:b", "L:n"}));
    // A carriage return is not a line break here; it stays at the end of the text run.
    EXPECT_EQ(line_runs("a\r\nb"), (Runs{"T:a\r", "L:n", "T:b"}));
}

// Marks matches with <> and the ellipsis with ~ so that the slices are easy to read.
class BracketMarkup : public ITextMarkup {
public:
    std::string escape(std::string_view text) const override { return std::string{text}; }
    std::string highlight(std::string_view run) const override { return "<" + std::string{run} + ">"; }
    std::string ellipsis() const override { return "~"; }
};

struct AbbreviationCase {
    std::string name;
    std::string text;
    std::vector<Indices> spans;
    std::optional<int> width;
    std::string expected;
};

class HighlightAndAbbreviateTest : public ::testing::TestWithParam<AbbreviationCase> {};

TEST_P(HighlightAndAbbreviateTest, AbbreviatesOnlyTheNormalSlices) {
    const AbbreviationCase& c = GetParam();
    EXPECT_EQ(highlight_and_abbreviate_text(c.text, c.spans, BracketMarkup{}, true, c.width), c.expected);
}

// Spans are half-open, so {5, 8} is XYZ, and {0, 0} stands for a match on the whole field. Between
// two matches, 13 characters at width 3 become abc~lm. With no match the field is one slice, both
// first and last, and so is cut in the middle.
INSTANTIATE_TEST_SUITE_P(
    Cases, HighlightAndAbbreviateTest,
    ::testing::Values(
        AbbreviationCase{"StartOfExactlyWidthIsKept", "abcdeXYZ", {{5, 8}}, 5, "abcde<XYZ>"},
        AbbreviationCase{"StartOfWidthPlusOneKeepsItsEnd", "abcdefXYZ", {{6, 9}}, 5, "~cdef<XYZ>"},
        AbbreviationCase{"AfterTheLastMatchKeepsItsStart", "XYZabcdefgh", {{0, 3}}, 5, "<XYZ>abcd~"},
        AbbreviationCase{"BetweenMatchesKeepsBothEnds", "Xabcdefghijklmn", {{0, 1}, {14, 15}}, 3, "<X>abc~lm<n>"},
        AbbreviationCase{"WholeFieldMatchIsNeverCut", "abcdefghijklmnop", {{0, 0}}, 3, "<abcdefghijklmnop>"},
        AbbreviationCase{"WidthZeroMeansWhole", "abcdefghijklmnopXYZ", {{16, 19}}, 0, "abcdefghijklmnop<XYZ>"},
        AbbreviationCase{"NoWidthMeansWhole", "abcdefghijklmnopXYZ", {{16, 19}}, std::nullopt, "abcdefghijklmnop<XYZ>"},
        AbbreviationCase{"NoMatchesKeepsStartAndEnd", "abcdefghijkl", {}, 3, "abc~kl"},
        AbbreviationCase{"HighlightStopsAtLineFeeds", "ab\ncd", {{1, 4}}, std::nullopt, "a<b>\n<c>d"}),
    [](const auto& info) { return info.param.name; });

TEST(HighlightTextTest, WithHighlightingOffMatchesAreOnlyEscaped) {
    EXPECT_EQ(highlight_text("the cat", {{4, 7}}, BracketMarkup{}, false), "the cat");
}

}  // namespace
}  // namespace torvix
