/*
 * Builds teases by hand, has PlainFormatter write them and checks the exact text, so padding,
 * quotes, dashes and line ends are all part of what is fixed here. The fixture's store creates
 * each tease, a test wraps it in a TeaseMatch with an optional index and optional hits, and the
 * formatter writes into the fixture's CapturingPrinter. take() then hands over the text and
 * empties the printer, so it has to be called between two outputs that are checked separately.
 */
#include "client/output/plain_formatter.hpp"

#include <gtest/gtest.h>

#include "client/output/output_test_support.hpp"
#include "common/output/print/capturing_printer.hpp"
#include "common/util/tease_urls.hpp"

namespace torvix {
namespace {

using output_test::example_fields;
using output_test::page_match;
using output_test::TeaseStore;

class PlainFormatterTest : public ::testing::Test {
protected:
    // The span covers just this one match and points at the caller's object, which stays alive
    // until the call returns.
    std::string list_line(const TeaseMatch& match) {
        PlainFormatter formatter(printer, std::nullopt, false);
        formatter.print_list_of_teases(std::span<const TeaseMatch>(&match, 1));
        return take();
    }
    // The text is copied before clear() empties the printer. Without the clearing, a second check
    // in the same test would see the first output again.
    std::string take() {
        std::string text = printer.text();
        printer.clear();
        return text;
    }

    // Tests go on using the reference returned by add() while they format, and one test adds a
    // second tease while the first is still in use, so references must survive later adds.
    TeaseStore store;
    CapturingPrinter printer;
};

// The index is right-aligned to three columns before the colon, the star precedes the number of
// hits, and the lone n comes from the tag totm-nominee.
TEST_F(PlainFormatterTest, OneLineLayoutOfTheExample) {
    const Tease& tease = store.add(example_fields());
    const TeaseMatch match(1, tease, output_test::three_hits(tease));
    EXPECT_EQ(list_line(match), "  1:   *3  #12345  reg  4.5  n  2020-05-17  My Tease : <Someone, @678>\n");
}

// A match without an index shows a dash, and one without hits shows *0. The tag totm turns the
// mark into w, a whole rating keeps its decimal as 3.0, and the deletion and gone marks stand
// directly before the title and the author.
TEST_F(PlainFormatterTest, OneLineLayoutMarksAndFallbacks) {
    TeaseFields fields = example_fields();
    fields.is_deleted = true;
    fields.list_of_tags = {"totm"};
    fields.rating = 3.0;
    fields.author = std::make_shared<const Author>(9, "", true);
    const Tease& tease = store.add(fields);
    EXPECT_EQ(list_line(TeaseMatch(std::nullopt, tease)),
              "  -:   *0  #12345  reg  3.0  w  2020-05-17  [DELETED] My Tease : [GONE] <unknown author, @9>\n");
}

// For an active author the block has an address line for the author below that of the tease; the
// parameterized test further down covers authors for whom it is left out. Tags keep their order
// and are joined by a comma and a space.
TEST_F(PlainFormatterTest, SummaryBlockOfAnActiveAuthor) {
    const Tease& tease = store.add(example_fields());
    PlainFormatter(printer, std::nullopt, false)
        .print_summary_of_tease(TeaseMatch(12, tease, output_test::three_hits(tease)));
    EXPECT_EQ(take(),
              "Index        12   Hits   3\n"
              "Tease    #12345   Title  'My Tease'\n"
              "Author     @678   Name   'Someone'\n"
              "Type        reg   Date   2020-05-17\n"
              "Rating      4.5   Tags   totm-nominee, cats\n"
              "Tease   " +
                  get_url_of_tease(12345) +
                  "\n"
                  "Author  " +
                  get_url_of_author(678) +
                  "\n"
                  "Summary\n"
                  "A short summary\n");
}

struct AuthorCase {
    std::string name;
    std::string author_name;
    bool has_gone;
    // The text expected after the Name label, including any quotes and marks.
    std::string expected_name_field;
};

// PlainFormatterTest already brings the gtest base class, so only the parameter interface is
// added. TestWithParam would bring in that base a second time.
class PlainSummaryAuthorTest : public PlainFormatterTest, public ::testing::WithParamInterface<AuthorCase> {};

// Besides the missing address line, this pins how absent values look: none for the index, 0 hits,
// nothing behind the padded Tags label, and None as the summary.
TEST_P(PlainSummaryAuthorTest, HasNoAuthorAddressLine) {
    TeaseFields fields = example_fields();
    fields.author = std::make_shared<const Author>(678, GetParam().author_name, GetParam().has_gone);
    fields.summary = "";
    fields.list_of_tags = {};
    const Tease& tease = store.add(fields);
    PlainFormatter(printer, std::nullopt, false).print_summary_of_tease(TeaseMatch(std::nullopt, tease));
    EXPECT_EQ(take(),
              "Index      none   Hits   0\n"
              "Tease    #12345   Title  'My Tease'\n"
              "Author     @678   Name   " +
                  GetParam().expected_name_field +
                  "\n"
                  "Type        reg   Date   2020-05-17\n"
                  "Rating      4.5   Tags   \n"
                  "Tease   " +
                  get_url_of_tease(12345) +
                  "\n"
                  "Summary\n"
                  "None\n");
}

// An unknown author is printed as a bare word, while a gone one keeps the quoted name behind the
// mark. The case names become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Authors, PlainSummaryAuthorTest,
                         ::testing::Values(AuthorCase{"Unknown", "", false, "unknown"},
                                           AuthorCase{"Gone", "Someone", true, "[GONE] 'Someone'"}),
                         [](const auto& info) { return info.param.name; });

struct SeparatorCase {
    std::size_t ref_length;
    std::string expected;
};

class PlainSeparatorTest : public PlainFormatterTest, public ::testing::WithParamInterface<SeparatorCase> {};

// The separator is filled with dashes up to 40 characters and cut there if it is longer. The
// opening up to the first quote takes 10 characters and the closing quote with its space takes 2,
// so a reference of 27 letters leaves room for one dash and one of 28 for none.
TEST_P(PlainSeparatorTest, IsCutToFortyCharacters) {
    std::string ref;
    // The letters start again after z, so the 27th is an a and each length gives a predictable
    // reference.
    for (std::size_t i = 0; i < GetParam().ref_length; ++i) ref += static_cast<char>('a' + i % 26);
    TeaseFields fields = example_fields();
    fields.list_of_pages = {TeasePageText{ref, "x"}};
    const Tease& tease = store.add(fields);
    // The last constructor argument switches the page references on; with false no such line
    // precedes the text.
    PlainFormatter(printer, std::nullopt, true).print_text_of_page(TeaseMatch(1, tease), tease.list_of_pages()[0]);
    EXPECT_EQ(take(), GetParam().expected + "\nx\n");
}

// The lengths step over the limit one character at a time: 28 still keeps the space after the
// quote (10 + 28 + 2 = 40), 29 loses the space, 30 loses the quote too, and 45 is cut to its first
// 30 letters.
INSTANTIATE_TEST_SUITE_P(References, PlainSeparatorTest,
                         ::testing::Values(SeparatorCase{2, "-- Page: 'ab' " + std::string(26, '-')},
                                           SeparatorCase{27, "-- Page: 'abcdefghijklmnopqrstuvwxyza' -"},
                                           SeparatorCase{28, "-- Page: 'abcdefghijklmnopqrstuvwxyzab' "},
                                           SeparatorCase{29, "-- Page: 'abcdefghijklmnopqrstuvwxyzabc'"},
                                           SeparatorCase{30, "-- Page: 'abcdefghijklmnopqrstuvwxyzabcd"},
                                           SeparatorCase{45, "-- Page: 'abcdefghijklmnopqrstuvwxyzabcd"}),
                         [](const auto& info) { return "Length" + std::to_string(info.param.ref_length); });

// The hit covers positions 45 to 48, end excluded, with 45 letters on either side. A limit of 40
// leaves 40 characters per side counting the ellipsis, hence 39 letters each.
TEST_F(PlainFormatterTest, TextOfPageWithoutRefsHasNoSeparatorAndIsAbbreviated) {
    TeaseFields fields = example_fields();
    fields.list_of_pages = {TeasePageText{"p", std::string(45, 'a') + "cat" + std::string(45, 'b')}};
    const Tease& tease = store.add(fields);
    const TeaseMatch match(1, tease, {page_match(tease, 0, {{45, 48}})});
    PlainFormatter(printer, 40, false).print_text_of_page(match, tease.list_of_pages()[0]);
    EXPECT_EQ(take(), "…" + std::string(39, 'a') + "cat" + std::string(39, 'b') + "…\n");
}

class PlainTextBlocksTest : public PlainFormatterTest {
protected:
    // Every call adds another tease with the same fields. In the second page "cat" occupies
    // positions 7 to 10, which the hits in the tests rely on.
    const Tease& two_page_tease() {
        TeaseFields fields = example_fields();
        fields.list_of_pages = {TeasePageText{"one", "first page"}, TeasePageText{"two", "second cat page"}};
        return store.add(fields);
    }
};

// The limit of 3 does not shorten anything here: printing all text writes each page in full, even
// without hits. With references off, plain lines of 40 dashes separate the pages.
TEST_F(PlainTextBlocksTest, AllTextWritesEveryPageWithHeaderAndFooter) {
    const Tease& tease = two_page_tease();
    PlainFormatter(printer, 3, false).print_all_text_of_tease(TeaseMatch(1, tease), true);
    const std::string line(40, '-');
    EXPECT_EQ(take(), "Text\n" + line + "\nfirst page\n" + line + "\nsecond cat page\n" + line + "\n");
}

// Only the page with index 1 has a hit, so the first page leaves no trace, not even a separator.
TEST_F(PlainTextBlocksTest, MatchingTextSkipsPagesWithoutMatches) {
    const Tease& tease = two_page_tease();
    const TeaseMatch match(1, tease, {page_match(tease, 1, {{7, 10}})});
    PlainFormatter(printer, std::nullopt, true).print_matching_text_of_tease(match, true);
    EXPECT_EQ(take(), "Matching text\n-- Page: 'two' " + std::string(25, '-') + "\nsecond cat page\n" +
                          std::string(40, '-') + "\n");
    // The flag governs the heading and the closing line together; separator and page text stay.
    PlainFormatter(printer, std::nullopt, true).print_matching_text_of_tease(match, false);
    EXPECT_EQ(take(), "-- Page: 'two' " + std::string(25, '-') + "\nsecond cat page\n");
}

// The heading depends on there being a matching page, but the closing line does not.
TEST_F(PlainTextBlocksTest, MatchingTextWithoutMatchingPagesWritesOnlyTheFooter) {
    const Tease& tease = two_page_tease();
    PlainFormatter(printer, std::nullopt, false).print_matching_text_of_tease(TeaseMatch(1, tease), true);
    EXPECT_EQ(take(), std::string(40, '-') + "\n");
}

// Unlike a tease whose pages merely lack hits, one with no pages gets no closing line either. Both
// calls write to the same printer, so one check covers them.
TEST_F(PlainTextBlocksTest, ATeaseWithoutPagesWritesNoText) {
    TeaseFields fields = example_fields();
    fields.list_of_pages = {};
    const Tease& tease = store.add(fields);
    PlainFormatter formatter(printer, std::nullopt, false);
    formatter.print_all_text_of_tease(TeaseMatch(1, tease), true);
    formatter.print_matching_text_of_tease(TeaseMatch(1, tease), true);
    EXPECT_EQ(take(), "");
}

TEST_F(PlainTextBlocksTest, ListsSeparateTeasesByOneEmptyLine) {
    const Tease& first = two_page_tease();
    const Tease& second = two_page_tease();
    const std::vector<TeaseMatch> matches{TeaseMatch(1, first, {page_match(first, 0, {{0, 5}})}),
                                          TeaseMatch(2, second)};
    PlainFormatter formatter(printer, std::nullopt, false);
    formatter.print_matching_text_of_list_of_teases(matches);
    const std::string text = take();
    // Searching backwards from position 0 can succeed only at the very start, which makes this a
    // prefix test.
    EXPECT_EQ(text.rfind("Index", 0), 0u) << "no empty line before the first tease";
    // The first tease's closing line, one empty line and the next tease's summary must follow each
    // other directly.
    EXPECT_NE(text.find("first page\n" + std::string(40, '-') + "\n\nIndex         2"), std::string::npos) << text;

    // Empty lists write nothing at all, so no stray line end either.
    formatter.print_all_text_of_list_of_teases({});
    formatter.print_matching_text_of_list_of_teases({});
    formatter.print_list_of_teases({});
    EXPECT_EQ(take(), "");
}

}  // namespace
}  // namespace torvix
