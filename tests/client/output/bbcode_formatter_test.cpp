/*
 * Checks the exact BBCode that BBCodeFormatter prints for summaries, one-line lists and page
 * texts. The fixture supplies configuration, teases and a capturing printer; a test prints through
 * formatter() and compares the result of lines(). Aligned columns are expected inside [pre], while
 * titles, names and page texts follow outside it. Brackets that belong to the text have to be
 * broken up so that they are not read as tags.
 */
#include "client/output/bbcode_formatter.hpp"

#include <gtest/gtest.h>

#include "client/output/output_test_support.hpp"
#include "common/output/print/capturing_printer.hpp"
#include "common/util/tease_urls.hpp"

namespace torvix {
namespace {

using output_test::example_fields;
using output_test::item_match;
using output_test::MemoryConfig;
using output_test::page_match;
using output_test::TeaseStore;

class BBCodeFormatterTest : public ::testing::Test {
protected:
    BBCodeFormatter formatter(bool use_highlighting = true, std::optional<int> width = std::nullopt,
                              bool page_refs = false) {
        return BBCodeFormatter(BBCodeConfig(config), printer, use_highlighting, width, page_refs);
    }
    // Splits at line feeds and leaves them out, so "a\n\nb\n" gives "a", "" and "b". The printer
    // is emptied, so a second call returns just what was printed since.
    std::vector<std::string> lines() {
        std::vector<std::string> result;
        const std::string text = printer.text();
        printer.clear();
        std::size_t start = 0;
        for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
            result.push_back(text.substr(start, end - start));
        }
        return result;
    }

    MemoryConfig config;
    TeaseStore store;
    CapturingPrinter printer;
};

TEST_F(BBCodeFormatterTest, SummaryBlockWithLinksAndDefaultColours) {
    TeaseFields fields = example_fields();
    fields.is_deleted = true;
    // Reads like a tag. An empty [i][/i] pair after the opening bracket breaks it up, giving
    // "[[i][/i]b]x", which is displayed as "[b]x". The brackets around DELETED are treated the
    // same way.
    fields.title = "[b]x";
    const Tease& tease = store.add(fields);
    formatter().print_summary_of_tease(TeaseMatch(3, tease));
    // The values in the first column are padded to 7 characters of visible text, as in "      3"
    // or " #12345". The markup does not count, and the padding of an id lies inside its link.
    EXPECT_EQ(lines(),
              (std::vector<std::string>{
                  "[pre][color=#808080]Index   [/color]      3   [color=#808080]Hits   [/color]0[/pre]",
                  "[pre][color=#000060]Tease   [/color][url=" + get_url_of_tease(12345) +
                      "] #12345[/url]   [color=#000060]Title  [/color][/pre]"
                      "[[i][/i][color=#909000][b]DELETED[/b][/color]] '[[i][/i]b]x'",
                  "[pre][color=#006000]Author  [/color][url=" + get_url_of_author(678) +
                      "]   @678[/url]   [color=#006000]Name   [/color][/pre]'Someone'",
                  "[pre][color=#606000]Type    [/color]    reg   [color=#606000]Date   [/color][/pre]2020-05-17",
                  "[pre][color=#600060]Rating  [/color]    4.5   [color=#600060]Tags   [/color][/pre]"
                  "totm-nominee, cats",
                  "[pre][color=#007070]Summary[/color][/pre]",
                  "A short summary",
              }));
}

TEST_F(BBCodeFormatterTest, SummaryOfAGoneAuthorHasNoProfileLink) {
    TeaseFields fields = example_fields();
    // The last argument marks the author as gone: the id is then printed without a link, and the
    // mark stands before the name.
    fields.author = std::make_shared<const Author>(678, "Someone", true);
    fields.summary = "";
    const Tease& tease = store.add(fields);
    formatter().print_summary_of_tease(TeaseMatch(std::nullopt, tease));
    const auto result = lines();
    // Stops the test here if lines are missing, since the checks below index up to result[6].
    ASSERT_EQ(result.size(), 7u);
    EXPECT_EQ(result[2],
              "[pre][color=#006000]Author  [/color]   @678   [color=#006000]Name   [/color][/pre]"
              "[[i][/i][color=#900090][b]GONE[/b][/color]] 'Someone'");
    // An empty summary is printed as "None" and not as an empty line.
    EXPECT_EQ(result[6], "None");
}

TEST_F(BBCodeFormatterTest, OneLineLayoutWithHighlightedFields) {
    const Tease& tease = store.add(example_fields());
    // {3, 8} is "Tease" in "My Tease" and {0, 3} is the whole id 678. The "@" is not part of the
    // id, so it stays outside the highlight but inside the link.
    const TeaseMatch match(
        1, tease, {item_match(TeaseProperty::TITLE, {{3, 8}}), item_match(TeaseProperty::AUTHOR_ID, {{0, 3}})});
    formatter().print_list_of_teases(std::span<const TeaseMatch>(&match, 1));
    EXPECT_EQ(lines(), (std::vector<std::string>{
                           "[pre]  1:   *2  [url=" + get_url_of_tease(12345) +
                           "]#12345[/url]  reg  4.5  n  2020-05-17  [/pre]My [b][color=#FF0000]Tease[/color][/b] : "
                           "<Someone, [url=" +
                           get_url_of_author(678) + "]@[b][color=#FF0000]678[/color][/b][/url]>"}));
}

TEST_F(BBCodeFormatterTest, OneLineLayoutOfAnUnknownAuthor) {
    TeaseFields fields = example_fields();
    // An empty name without the gone flag means an unknown author: the name is replaced, and
    // neither a link nor a GONE mark appears.
    fields.author = std::make_shared<const Author>(5, "", false);
    const Tease& tease = store.add(fields);
    const TeaseMatch match(1, tease);
    formatter().print_list_of_teases(std::span<const TeaseMatch>(&match, 1));
    const auto result = lines();
    ASSERT_EQ(result.size(), 1u);
    EXPECT_TRUE(result[0].ends_with("[/pre]My Tease : <unknown author, @5>")) << result[0];
}

TEST_F(BBCodeFormatterTest, PageTextHighlightsAndAbbreviatesWithMarkup) {
    TeaseFields fields = example_fields();
    fields.list_of_pages = {TeasePageText{"p[1]", "a long start before the cat"}};
    const Tease& tease = store.add(fields);
    // "cat" is at 24 to 27. With the width of 5, just "the " is kept of the text before it, and
    // the ellipsis, in a colour of its own, stands for the rest.
    const TeaseMatch match(1, tease, {page_match(tease, 0, {{24, 27}})});
    formatter(true, 5, true).print_text_of_page(match, tease.list_of_pages()[0]);
    // The separator is 40 visible characters long: "-- Page: 'p[1]' " takes 16 and 24 dashes fill
    // it up. The [i][/i] added to the reference must not be counted, or the line would come out
    // too short.
    EXPECT_EQ(lines(),
              (std::vector<std::string>{"[pre]-- [color=#808080]Page[/color]: '[color=#000000]p[[i][/i]1][/color]' " +
                                            std::string(24, '-') + "[/pre]",
                                        "[color=#808080]…[/color]the [b][color=#FF0000]cat[/color][/b]"}));
}

TEST_F(BBCodeFormatterTest, SeparatorsAndHeadingsOfTheTextBlocks) {
    const Tease& tease = store.add(example_fields());
    // The match has hits, but highlighting is off, so the page text carries no markup while the
    // heading keeps its colour. Without page references a separator is 40 plain dashes, printed
    // after the last page too.
    formatter(false).print_all_text_of_tease(TeaseMatch(1, tease, output_test::three_hits(tease)), true);
    EXPECT_EQ(lines(),
              (std::vector<std::string>{"[color=#600060]Text[/color]", "[pre]" + std::string(40, '-') + "[/pre]",
                                        "the cat sat", "[pre]" + std::string(40, '-') + "[/pre]"}));
}

}  // namespace
}  // namespace torvix
