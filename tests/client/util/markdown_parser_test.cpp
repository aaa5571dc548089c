/*
 * Checks how change log text is split into paragraphs and words. The parser reports through two
 * callbacks, one when a paragraph opens and one for each word, and transcript writes these calls
 * down as text, so a whole parse is compared as one string.
 */
#include "client/util/markdown_parser.hpp"

#include <gtest/gtest.h>

#include <string>

namespace torvix {
namespace {

// Renders the parser's calls as lines: "P:", "I:" or "B:" then the words joined by "|".
std::string transcript(std::string_view text) {
    std::string out;
    MarkdownParser parser(
        [&](ParagraphType type) {
            if (!out.empty()) out += '\n';
            out += type == ParagraphType::PLAIN ? "P:" : type == ParagraphType::INDENTED ? "I:" : "B:";
        },
        [&](std::string_view word) {
            // A trailing colon means the paragraph has just opened and needs no separator. Test
            // words must therefore not end in a colon, and a paragraph has to come before the
            // first word.
            if (out.back() != ':') out += '|';
            out += word;
        });
    parser.parse(text);
    return out;
}

struct ParseCase {
    const char* name;
    const char* text;
    const char* expected;
};

class MarkdownParserTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(MarkdownParserTest, ProducesParagraphsAndWords) {
    EXPECT_EQ(transcript(GetParam().text), GetParam().expected);
}

// A lone asterisk yields no words but still starts a bullet, so the next line counts as its
// continuation. In the line break case the literal is split before "f", which the hex escape would
// otherwise swallow as another digit.
INSTANTIATE_TEST_SUITE_P(
    ChangeLogs, MarkdownParserTest,
    ::testing::Values(
        // Five lines render as four paragraphs: plain, bullet, its continuation, plain.
        ParseCase{"BulletWithContinuation", "Fixed things\n* Faster search of\n   all pages\n\nThanks",
                  "P:Fixed|things\nB:Faster|search|of\nI:all|pages\nP:Thanks"},
        ParseCase{"EscapedAsteriskIsPlain", "Intro\n\\* not a bullet", "P:Intro\nP:*|not|a|bullet"},
        ParseCase{"AsteriskGluedToWordIsPlain", "*bold", "P:*bold"},
        ParseCase{"BlankLineEndsTheBullet", "* one\n\ntwo", "B:one\nP:two"},
        ParseCase{"ConsecutiveBullets", "* one\n* two\nmore", "B:one\nB:two\nI:more"},
        ParseCase{"IndentedStaysUntilBlank", "* a\nb\nc\n\nd", "B:a\nI:b\nI:c\nP:d"},
        ParseCase{"LoneAsteriskStartsNoParagraph", "*\nnext", "I:next"},
        ParseCase{"BlankLinesLeaveNoTrace", "\n\n  \t\na\n\n\nb\n", "P:a\nP:b"},
        ParseCase{"EveryLineBreakKind",
                  "a\r\nb\rc\vd\fe\xE2\x80\xA8"
                  "f",
                  "P:a\nP:b\nP:c\nP:d\nP:e\nP:f"},
        ParseCase{"EscapesAreRemoved", "a\\b c\\\\d e\\", "P:ab|c\\d|e"}, ParseCase{"EmptyText", "", ""}),
    [](const ::testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

TEST(MarkdownParserStateTest, EachTextStartsPlain) {
    std::string kinds;
    MarkdownParser parser(
        [&](ParagraphType type) {
            kinds += type == ParagraphType::INDENTED ? 'I' : type == ParagraphType::BULLETED ? 'B' : 'P';
        },
        [](std::string_view) {});
    // The same parser is used twice. If the bullet state lasted beyond the first text, "b" would
    // be its indented continuation and the result "BI".
    parser.parse("* a");
    parser.parse("b");
    EXPECT_EQ(kinds, "BP");
}

}  // namespace
}  // namespace torvix
