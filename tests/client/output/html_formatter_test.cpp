/*
 * Checks the exact HTML written for lists, summaries and page text of teases. A typical test
 * changes a few example fields, stores the tease, builds matches that point into it and compares
 * the printed text as a whole or in parts. Formatters are made fresh and write to the fixture's
 * one printer, which is emptied as its text is taken. The checks cover escaping, highlighting, the
 * links between list and summary, and the headings and wrappers that the header setting produces.
 */
#include "client/output/html_formatter.hpp"

#include <gtest/gtest.h>

#include "client/output/html_text.hpp"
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

// The heading row of the list, with its column order and closing line feed. An empty list writes
// it too, so it is kept apart from the rows.
const std::string LIST_HEAD =
    "<div class=\"listTable\">\n"
    "<div class=\"th index\"></div><div class=\"th hits\">Hits</div><div class=\"th teaseId\">Id</div>"
    "<div class=\"th type\">Type</div><div class=\"th rating\">Rating</div><div class=\"th date\">Date</div>"
    "<div class=\"th title\">Title</div><div class=\"th author\">Author</div>\n";

class HtmlFormatterTest : public ::testing::Test {
protected:
    // Makes a new formatter on the shared printer; the defaults are highlighting on, no width
    // limit and no page references.
    HtmlFormatter formatter(bool use_highlighting = true, std::optional<int> width = std::nullopt,
                            bool page_refs = false) {
        return HtmlFormatter(HtmlConfig(config), printer, use_highlighting, width, page_refs);
    }
    // Empties the printer as it reads, so a second call in the same test returns only what was
    // written since the first.
    std::string take() {
        std::string text = printer.text();
        printer.clear();
        return text;
    }

    MemoryConfig config;
    TeaseStore store;
    CapturingPrinter printer;
};

TEST_F(HtmlFormatterTest, ListTableOfOneMatch) {
    TeaseFields fields = example_fields();
    fields.title = "Tom & Jerry <2>";
    const Tease& tease = store.add(fields);
    // The span {0, 3} counts in the raw title and covers Tom. The rest is escaped outside the
    // highlight, and the totm-nominee class comes from the example's tag of that name.
    const TeaseMatch match(1, tease, {item_match(TeaseProperty::TITLE, {{0, 3}})});
    formatter().print_list_of_teases(std::span<const TeaseMatch>(&match, 1));
    EXPECT_EQ(take(),
              LIST_HEAD +
                  "<div class=\"td index\">1</div><div class=\"td hits\">1</div>"
                  "<div class=\"td teaseId\"><a href=\"" +
                  get_url_of_tease(12345) +
                  "\"><div>12345</div></a></div>"
                  "<div class=\"td type\"><div>reg</div></div><div class=\"td rating\"><div>4.5</div></div>"
                  "<div class=\"td date\"><div>2020-05-17</div></div>"
                  "<div class=\"td title\"><a id=\"list12345\" class=\"toSummary\" href=\"#summary12345\">"
                  "<div class=\"totm-nominee\"><div><span class=\"matchingText\">Tom</span> &amp; Jerry &lt;2&gt;</div>"
                  "</div></a></div>"
                  "<div class=\"td author\"><a href=\"" +
                  escape_html_attribute(get_url_of_author(678)) +
                  "\"><div>Someone</div></a></div>\n"
                  "</div>\n<div class=\"totalMatches\">1 match</div>\n");
}

TEST_F(HtmlFormatterTest, EmptyListWritesHeadingsAndZeroMatches) {
    formatter().print_list_of_teases({});
    EXPECT_EQ(take(), LIST_HEAD + "</div>\n<div class=\"totalMatches\">0 matches</div>\n");
    formatter().print_matching_text_of_list_of_teases({});
    formatter().print_all_text_of_list_of_teases({});
    // The table is already taken, so an empty result here shows that the two text lists write
    // nothing for no teases, not even a heading.
    EXPECT_EQ(take(), "");
}

TEST_F(HtmlFormatterTest, WinnersDeletedTitleAndGoneUnknownAuthor) {
    TeaseFields fields = example_fields();
    fields.list_of_tags = {"totm"};
    fields.is_deleted = true;
    fields.author = std::make_shared<const Author>(9, "", true);
    const Tease& tease = store.add(fields);
    // A match without an index shows a dash in the index cell, and the totm tag gives the title
    // the winner class.
    const TeaseMatch match(std::nullopt, tease);
    formatter().print_list_of_teases(std::span<const TeaseMatch>(&match, 1));
    const std::string text = take();
    EXPECT_NE(text.find("<div class=\"td index\">-</div>"), std::string::npos);
    EXPECT_NE(text.find("href=\"#summary12345\"><div class=\"totm-winner\">[<span class=\"deleted\">DELETED</span>] "
                        "<div>My Tease</div></div></a>"),
              std::string::npos);
    // The gone author's cell has the marker and a name but no link around them.
    EXPECT_NE(text.find("<div class=\"td author\">[<span class=\"authorGone\">GONE</span>] unknown</div>"),
              std::string::npos);
}

TEST_F(HtmlFormatterTest, SummaryTablePlacesValueCellsAfterTheHeadings) {
    TeaseFields fields = example_fields();
    // The quote and ampersand must come out as entities, since a raw quote would end the src
    // attribute early.
    fields.thumbnail = "https://img.example.org/a\"b&c.jpg";
    fields.summary = "";
    const Tease& tease = store.add(fields);
    // Tag index 1 is cats, so {0, 3} marks cat while the final s and the first tag stay unmarked.
    const TeaseMatch match(2, tease, {output_test::tag_match(1, {{0, 3}})});
    formatter().print_summary_of_tease(match);
    const std::string url = get_url_of_tease(12345);
    // The headings come first, then the value cells in a different order: the title cell follows
    // the summary, and the name, date and tags come last. The title links to the list entry's id,
    // just as the list's title links to this table's id.
    EXPECT_EQ(
        take(),
        "<div id=\"summary12345\" class=\"summaryTable\">\n"
        "<div class=\"td thumbnail\"><a href=\"" +
            url +
            "\"><img src=\"https://img.example.org/a&quot;b&amp;c.jpg\" "
            "alt=\"Thumbnail\"></a></div>"
            "<div class=\"th index\">Index</div><div class=\"th hits\">Hits</div><div class=\"th teaseId\">Tease</div>"
            "<div class=\"th teaseTitle\">Title</div><div class=\"th authorId\">Author</div>"
            "<div class=\"th authorName\">Name</div><div class=\"th type\">Type</div><div class=\"th date\">Date</div>"
            "<div class=\"th rating\">Rating</div><div class=\"th tags\">Tags</div><div class=\"th "
            "summary\">Summary</div>\n"
            "<div class=\"td index\">2</div><div class=\"td hits\">1</div>"
            "<div class=\"td teaseId\"><a href=\"" +
            url +
            "\"><div>12345</div></a></div>"
            "<div class=\"td authorId\"><a href=\"" +
            escape_html_attribute(get_url_of_author(678)) +
            "\"><div>678</div></a></div>"
            "<div class=\"td type\"><div>reg</div></div><div class=\"td rating\"><div>4.5</div></div>"
            "<div class=\"td summary\"><div></div></div>"
            "<div class=\"td title\"><a class=\"toList\" href=\"#list12345\"><div class=\"totm-nominee\">"
            "<div>My Tease</div></div></a></div>"
            "<div class=\"td authorName\"><div>Someone</div></div><div class=\"td date\"><div>2020-05-17</div></div>"
            "<div class=\"td tags\"><div>totm-nominee, <span class=\"matchingText\">cat</span>s</div></div>\n"
            "</div>\n");
}

struct ParagraphCase {
    std::string name;
    std::vector<Indices> spans;
    bool use_highlighting;
    std::string expected;
};

class HtmlParagraphTest : public HtmlFormatterTest, public ::testing::WithParamInterface<ParagraphCase> {};

TEST_P(HtmlParagraphTest, PageTextBecomesParagraphs) {
    TeaseFields fields = example_fields();
    fields.list_of_pages = {TeasePageText{"p", "a\nb"}};
    const Tease& tease = store.add(fields);
    ListOfFieldMatches matches;
    if (!GetParam().spans.empty()) matches.push_back(page_match(tease, 0, GetParam().spans));
    formatter(GetParam().use_highlighting).print_text_of_page(TeaseMatch(1, tease, matches), tease.list_of_pages()[0]);
    EXPECT_EQ(take(), "<div class=\"td text\">" + GetParam().expected + "</div>\n");
}

// The page text puts a at offset 0, the line feed at 1 and b at 2, so {2, 3} marks b alone. The
// span {0, 3} crosses the line feed and is split, because one highlight element could not stay
// open across two div elements.
INSTANTIATE_TEST_SUITE_P(
    Cases, HtmlParagraphTest,
    ::testing::Values(
        ParagraphCase{"NoMatches", {}, true, "<div>a</div><div>b</div>"},
        ParagraphCase{"Highlighted", {{2, 3}}, true, "<div>a</div><div><span class=\"matchingText\">b</span></div>"},
        ParagraphCase{"HighlightingOff", {{2, 3}}, false, "<div>a</div><div>b</div>"},
        ParagraphCase{
            "AcrossTheLineFeed",
            {{0, 3}},
            true,
            "<div><span class=\"matchingText\">a</span></div><div><span class=\"matchingText\">b</span></div>"}),
    [](const auto& info) { return info.param.name; });

TEST_F(HtmlFormatterTest, AbbreviatedPageTextMarksTheEllipsis) {
    TeaseFields fields = example_fields();
    fields.list_of_pages = {TeasePageText{"p", "0123456789 <x>"}};
    const Tease& tease = store.add(fields);
    // Without a match the text is cut in the middle: of 14 characters, width 3 keeps the first
    // three and the last two. Cutting comes before escaping, so the final > counts as one
    // character, not as the four of its entity.
    formatter(true, 3, true).print_text_of_page(TeaseMatch(1, tease), tease.list_of_pages()[0]);
    EXPECT_EQ(take(),
              "<div class=\"th pageRef\">Page</div>\n"
              "<div class=\"td text\"><div>012<span class=\"ellipsis\">&hellip;</span>x&gt;</div></div>\n");
}

class HtmlTextBlocksTest : public HtmlFormatterTest {
protected:
    // The match can outlive this call because the tease sits in the store, whose deque does not
    // move elements as it grows. The span on page index 1 covers sec in second, and the ampersand
    // in that page's name tests the escaping of page references.
    TeaseMatch two_pages_second_matching() {
        TeaseFields fields = example_fields();
        fields.list_of_pages = {TeasePageText{"one", "first"}, TeasePageText{"t&o", "second"}};
        const Tease& tease = store.add(fields);
        return TeaseMatch(1, tease, {page_match(tease, 1, {{0, 3}})});
    }
};

TEST_F(HtmlTextBlocksTest, MatchingTextWithHeaderOff) {
    // For matching text the header setting governs only the text-table wrapper: off still writes
    // the headings. The page without a match is left out.
    formatter(true, std::nullopt, true).print_matching_text_of_tease(two_pages_second_matching(), false);
    EXPECT_EQ(take(),
              "<div class=\"th pageRef\">Page</div>\n<div class=\"th text\">Matching text</div>\n"
              "<div class=\"td pageRef\">t&amp;o</div>\n"
              "<div class=\"td text\"><div><span class=\"matchingText\">sec</span>ond</div></div>\n");
}

TEST_F(HtmlTextBlocksTest, MatchingTextWithHeaderOn) {
    formatter().print_matching_text_of_tease(two_pages_second_matching(), true);
    EXPECT_EQ(take(),
              "<text-table>\n<div class=\"th text\">Matching text</div>\n"
              "<div class=\"td text\"><div><span class=\"matchingText\">sec</span>ond</div></div>\n"
              "</text-table>\n");
}

TEST_F(HtmlTextBlocksTest, AllTextWithHeaderOffWritesOnlyValueCells) {
    // For all text the setting governs the headings as well, so turning it off leaves bare value
    // cells. Highlights are still applied to the page that matches.
    formatter().print_all_text_of_tease(two_pages_second_matching(), false);
    EXPECT_EQ(take(),
              "<div class=\"td text\"><div>first</div></div>\n"
              "<div class=\"td text\"><div><span class=\"matchingText\">sec</span>ond</div></div>\n");
}

TEST_F(HtmlTextBlocksTest, AllTextWithHeaderAndPageRefs) {
    formatter(true, std::nullopt, true).print_all_text_of_tease(two_pages_second_matching(), true);
    EXPECT_EQ(take(),
              "<text-table>\n<div class=\"th pageRef\">Page</div>\n<div class=\"th text\">Text</div>\n"
              "<div class=\"td pageRef\">one</div>\n<div class=\"td text\"><div>first</div></div>\n"
              "<div class=\"td pageRef\">t&amp;o</div>\n"
              "<div class=\"td text\"><div><span class=\"matchingText\">sec</span>ond</div></div>\n"
              "</text-table>\n");
}

TEST_F(HtmlTextBlocksTest, ListsWriteSummaryThenTextWithoutSeparators) {
    // Each call stores a new tease with the same id, so both summaries carry the same element id.
    const std::vector<TeaseMatch> matches{two_pages_second_matching(), two_pages_second_matching()};
    formatter().print_matching_text_of_list_of_teases(matches);
    const std::string text = take();
    EXPECT_EQ(text.rfind("<div id=\"summary12345\"", 0), 0u);
    // The second summary directly follows the first closing tag; anything written between the two
    // would make this search fail.
    EXPECT_NE(text.find("</text-table>\n<div id=\"summary12345\""), std::string::npos);
}

}  // namespace
}  // namespace torvix
