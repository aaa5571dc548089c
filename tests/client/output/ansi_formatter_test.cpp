/*
 * Checks the exact escape sequences AnsiFormatter prints, and that its output without them equals
 * that of PlainFormatter. The fixture holds the configuration, the teases and a printer that
 * captures text; formatter() makes a formatter on that printer, and take() fetches what was
 * printed and empties it for the next check. Further tests cover control characters in tease
 * texts, highlights across line ends and colours changed while a formatter exists.
 */
#include "client/output/ansi_formatter.hpp"

#include <gtest/gtest.h>

#include "client/output/output_test_support.hpp"
#include "client/output/plain_formatter.hpp"
#include "common/output/print/capturing_printer.hpp"
#include "common/util/tease_urls.hpp"

namespace torvix {
namespace {

using output_test::example_fields;
using output_test::item_match;
using output_test::MemoryConfig;
using output_test::page_match;
using output_test::TeaseStore;

// Has to stay above RESET, which is built from it: strings in one source file are initialised in
// the order they are written.
const std::string ESC = "\x1B";
const std::string RESET = ESC + "[0m";

// sgr("4;31") gives ESC[4;31m, underlined and red. sgr("0") has the same bytes as RESET, so a
// heading with the default code 0 looks like normal text.
std::string sgr(std::string_view code) {
    return ESC + "[" + std::string{code} + "m";
}

// Removes every escape sequence, leaving what a terminal shows.
std::string visible(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\x1B') {
            // Moves to the "m" that ends the sequence, and the loop's own ++i then steps past it.
            i = text.find('m', i);
            continue;
        }
        out += text[i];
    }
    return out;
}

class AnsiFormatterTest : public ::testing::Test {
protected:
    // Each call makes a new formatter, but all of them share the fixture's printer and
    // configuration.
    AnsiFormatter formatter(bool use_highlighting = true, std::optional<int> width = std::nullopt,
                            bool page_refs = false) {
        return AnsiFormatter(AnsiConfig(config), printer, use_highlighting, width, page_refs);
    }
    // Clearing matters where a test prints twice: the second take() would otherwise return the
    // first text again.
    std::string take() {
        std::string text = printer.text();
        printer.clear();
        return text;
    }

    MemoryConfig config;
    TeaseStore store;
    CapturingPrinter printer;
};

TEST_F(AnsiFormatterTest, SummaryStartsWithTheDefaultIndexHeadingColour) {
    const Tease& tease = store.add(example_fields());
    formatter().print_summary_of_tease(TeaseMatch(1, tease));
    const std::string text = take();
    EXPECT_EQ(text.substr(0, text.find('\n')),
              sgr("0") + "Index   " + RESET + "      1   " + sgr("0") + "Hits   " + RESET + "0");
    EXPECT_NE(text.find(sgr("34") + "Tease   " + RESET + get_url_of_tease(12345) + "\n"), std::string::npos);
    EXPECT_NE(text.find(sgr("32") + "Author  " + RESET + get_url_of_author(678) + "\n"), std::string::npos);
}

TEST_F(AnsiFormatterTest, VisibleTextRepeatsThePlainLayout) {
    TeaseFields fields = example_fields();
    // The separator starts with the 10 characters "-- Page: '" and is cut at 40, so a reference of
    // 31 characters is one too long and the cut is compared as well.
    fields.list_of_pages = {TeasePageText{"a page reference of 31 chars!!!", "the cat sat on the mat"}};
    const Tease& tease = store.add(fields);
    // Ranges run from the first character to one past the last: {4, 7} is "cat" in the page and
    // {3, 8} is "Tease" in the title.
    const TeaseMatch match(
        1, tease,
        {page_match(tease, 0, {{4, 7}}), item_match(TeaseProperty::TITLE, {{3, 8}}),
         item_match(TeaseProperty::TEASE_ID, {{0, 2}}), item_match(TeaseProperty::RATING, {{0, 1}})});
    const std::vector<TeaseMatch> matches{match};
    CapturingPrinter plain_printer;
    PlainFormatter plain(plain_printer, 6, true);
    AnsiFormatter ansi = formatter(true, 6, true);
    plain.print_list_of_teases(matches);
    ansi.print_list_of_teases(matches);
    plain.print_matching_text_of_list_of_teases(matches);
    ansi.print_matching_text_of_list_of_teases(matches);
    const std::string text = take();
    // Without any colour the comparison below would hold trivially and prove nothing.
    EXPECT_NE(text, visible(text)) << "coloured";
    // The summary of the ANSI layout pads the highlighted ids like the plain one.
    EXPECT_EQ(visible(text), plain_printer.text());
}

TEST_F(AnsiFormatterTest, PageSeparatorOfALongReferenceClosesItsColour) {
    TeaseFields fields = example_fields();
    fields.list_of_pages = {TeasePageText{std::string(31, 'r'), "x"}};
    const Tease& tease = store.add(fields);
    formatter(true, std::nullopt, true).print_text_of_page(TeaseMatch(1, tease), tease.list_of_pages()[0]);
    // The 30 characters kept fill the line to 40, which leaves no room for the closing quote.
    // RESET has to follow all the same, or the colour would run on into the page text.
    EXPECT_EQ(take(), "-- " + sgr("1") + "Page" + RESET + ": '" + sgr("1") + std::string(30, 'r') + RESET + "\nx\n");
}

TEST_F(AnsiFormatterTest, EscapeCharactersOfATeaseAreRemoved) {
    TeaseFields fields = example_fields();
    fields.title = "Bad" + ESC + "[31mTitle";
    const Tease& tease = store.add(fields);
    const TeaseMatch match(1, tease);
    formatter().print_list_of_teases(std::span<const TeaseMatch>(&match, 1));
    // Just the escape character goes. What is left of the sequence is harmless text, which a
    // terminal shows as it stands.
    EXPECT_NE(take().find("  Bad[31mTitle : "), std::string::npos);
}

TEST_F(AnsiFormatterTest, ControlCharactersOfATeaseAreRemovedFromFieldsAndPages) {
    TeaseFields fields = example_fields();
    // The literal is split because a hex escape takes all hex digits that follow: "\x07C" would be
    // one character. U+009B is the single-character form of ESC [, so it has to go too.
    fields.title = std::string("A\rB\x07" "C\x7F" "D\u009B") + "E";
    // The length of 19 is needed because the text contains a NUL, where a plain conversion would
    // stop. Tab and line feed are kept in a page; backspace and NUL are removed.
    fields.list_of_pages = {TeasePageText{"p", std::string("one\ttwo\nthree\x08\0four", 19)}};
    const Tease& tease = store.add(fields);
    const TeaseMatch match(1, tease);
    formatter().print_list_of_teases(std::span<const TeaseMatch>(&match, 1));
    EXPECT_NE(take().find("  ABCDE : "), std::string::npos);
    formatter().print_text_of_page(match, tease.list_of_pages()[0]);
    EXPECT_EQ(take(), "one\ttwo\nthreefour\n");
}

struct HighlightCase {
    std::string name;
    bool use_highlighting;
    std::string expected;
};

class AnsiHighlightTest : public AnsiFormatterTest, public ::testing::WithParamInterface<HighlightCase> {};

// The range {1, 5} covers "ig", the line feed and "c". The highlight is closed before the line
// feed and opened again after it, so that no colour spans two lines.
TEST_P(AnsiHighlightTest, MatchAcrossALineFeed) {
    TeaseFields fields = example_fields();
    fields.list_of_pages = {TeasePageText{"p", "big\ncat"}};
    const Tease& tease = store.add(fields);
    const TeaseMatch match(1, tease, {page_match(tease, 0, {{1, 5}})});
    formatter(GetParam().use_highlighting).print_text_of_page(match, tease.list_of_pages()[0]);
    EXPECT_EQ(take(), GetParam().expected);
}

// The names become part of the test names, for which gtest wants unique ones made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Highlighting, AnsiHighlightTest,
                         ::testing::Values(HighlightCase{"On", true,
                                                         "b" + sgr("4;31") + "ig" + RESET + "\n" + sgr("4;31") + "c" +
                                                             RESET + "at\n"},
                                           HighlightCase{"Off", false, "big\ncat\n"}),
                         [](const auto& info) { return info.param.name; });

TEST_F(AnsiFormatterTest, ColoursAreReadAtEveryUse) {
    const Tease& tease = store.add(example_fields());
    // Made before the colour is changed: a formatter that copied its colours when constructed
    // would still print the old one.
    AnsiFormatter ansi = formatter();
    ASSERT_TRUE(CONFIG_SCHEMA.format.ansi.colour.summary_heading.try_set_value(config, "7"));
    ansi.print_summary_of_tease(TeaseMatch(1, tease));
    EXPECT_NE(take().find(sgr("7") + "Summary" + RESET), std::string::npos);
}

TEST_F(AnsiFormatterTest, DeletedAndGoneMarksAreColoured) {
    TeaseFields fields = example_fields();
    fields.is_deleted = true;
    fields.author = std::make_shared<const Author>(678, "Someone", true);
    const Tease& tease = store.add(fields);
    const TeaseMatch match(1, tease);
    formatter().print_list_of_teases(std::span<const TeaseMatch>(&match, 1));
    // The brackets stay outside the colour, for the deleted tease as for the gone author.
    EXPECT_NE(take().find("[" + sgr("33;1") + "DELETED" + RESET + "] My Tease : [" + sgr("35;1") + "GONE" + RESET +
                          "] <Someone, @678>"),
              std::string::npos);
}

}  // namespace
}  // namespace torvix
