/*
 * Runs TokenStream over short strings and checks the tokens, faults and stopping points that come
 * back. Three parameterised suites each join a table of named cases to one test body: complete
 * tokenisation, faults after good tokens, and stopping before a character index. A case builds its
 * own stream, so no state passes from one case to another, and within it next() is called until it
 * gives nothing or throws. The plain tests at the end cover the text left over, delimiters changed
 * half way and the candidate lists.
 */
#include "common/parser/token_stream.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace torvix {
namespace {

// Reads every token, failing the test on a lexical fault.
std::vector<Token> read_all(TokenStream& stream) {
    std::vector<Token> tokens;
    while (auto token = stream.next()) tokens.push_back(*token);
    return tokens;
}

// Both ranges are the same because an unquoted token has no quotes to leave out. Ranges are
// half-open and count characters of the input, not of the text: "it\'s" gives the four characters
// "it's" but spans 0 to 5, the backslash included.
Token word(std::string text, int number, int start, int end) {
    return Token{std::move(text), number, {start, end}, {start, end}, false};
}

// The first range takes in the quotes and the second leaves them out: 'big cat' at 16 to 25 has
// its content at 17 to 24. An empty string '' at 3 to 5 has the empty inner range 4 to 4.
Token quoted(std::string text, int number, int start, int end) {
    return Token{std::move(text), number, {start, end}, {start + 1, end - 1}, false};
}

// A kept delimiter is one character wide, so its start is enough. The final true is what tells it
// from a word with the same text.
Token delimiter(std::string text, int number, int start) {
    return Token{std::move(text), number, {start, start + 1}, {start, start + 1}, true};
}

struct TokeniseCase {
    std::string name;
    std::string input;
    // Characters that split the text and also come back as tokens. With an empty string here,
    // delimiters split the text and vanish.
    std::string keep_delimiters;
    std::vector<Token> expected;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const TokeniseCase& test_case, std::ostream* os) { *os << "'" << test_case.name << "'"; }

class TokenStreamTokenises : public testing::TestWithParam<TokeniseCase> {};

TEST_P(TokenStreamTokenises, IntoTheExpectedTokens) {
    const auto& test_case = GetParam();
    // The nullopt leaves the discarded delimiters at the stream's default. Under it a space splits
    // the text, while a tab or line feed stays inside a word.
    TokenStream stream(test_case.input, std::nullopt, test_case.keep_delimiters);
    EXPECT_EQ(read_all(stream), test_case.expected);
    // Asking again after the end must give nothing once more, neither a fault nor a repeated
    // token.
    EXPECT_EQ(stream.next(), std::nullopt);
}

// Positions count code points, not bytes: the emoji case puts its quoted token at 5 to 10,
// although the letters before it and the emoji take several bytes each. Text touching an opening
// quote joins the token, but the ranges cover the quoted part alone: a'b c' gives "ab c" with 1 to
// 6 and 2 to 5. A backslash is dropped before a quote and kept before a space, a parenthesis or
// another backslash. A character that is both kept and discarded counts as kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, TokenStreamTokenises,
    testing::Values(
        TokeniseCase{"WorkedExample", "(title contains 'big cat')", "()",
                     {delimiter("(", 0, 0), word("title", 1, 1, 6), word("contains", 2, 7, 15),
                      quoted("big cat", 3, 16, 25), delimiter(")", 4, 25)}},
        TokeniseCase{"EmptyText", "", "", {}},
        TokeniseCase{"RunsOfSpaces", "  a   b  ", "", {word("a", 0, 2, 3), word("b", 1, 6, 7)}},
        TokeniseCase{"TabAndLineFeedAreOrdinary", "a\tb\nc", "", {word("a\tb\nc", 0, 0, 5)}},
        TokeniseCase{"TextBeforeQuoteJoinsQuotedToken", "a'b c'", "", {Token{"ab c", 0, {1, 6}, {2, 5}, false}}},
        TokeniseCase{"QuoteFollowedByKeepDelimiter", "'a')", ")", {quoted("a", 0, 0, 3), delimiter(")", 1, 3)}},
        TokeniseCase{"EscapedSingleQuote", "it\\'s", "", {word("it's", 0, 0, 5)}},
        TokeniseCase{"EscapedQuotesInsideString", "'say \\'hi\\''", "", {quoted("say 'hi'", 0, 0, 12)}},
        TokeniseCase{"EscapedSpaceKeepsBackslash", "a\\ b", "", {word("a\\ b", 0, 0, 4)}},
        TokeniseCase{"EscapedParenthesisDoesNotSplit", "\\(x\\)", "()", {word("\\(x\\)", 0, 0, 5)}},
        TokeniseCase{"EscapedBackslashStaysDoubled", "a\\\\d", "", {word("a\\\\d", 0, 0, 4)}},
        TokeniseCase{"TokenStartingWithEscapeStartsAtBackslash", "x \\'y", "", {word("x", 0, 0, 1), word("'y", 1, 2, 5)}},
        TokeniseCase{"EmptyQuotedStrings", "\"\" ''", "", {quoted("", 0, 0, 2), quoted("", 1, 3, 5)}},
        TokeniseCase{"OtherQuoteAndDelimitersInsideString", "\"it's (a b)\"", "()", {quoted("it's (a b)", 0, 0, 12)}},
        TokeniseCase{"ParenthesesWithoutSpaces", "(a)(b)", "()",
                     {delimiter("(", 0, 0), word("a", 1, 1, 2), delimiter(")", 2, 2), delimiter("(", 3, 3),
                      word("b", 4, 4, 5), delimiter(")", 5, 5)}},
        TokeniseCase{"CharacterInBothSetsIsKept", "a b", " ", {word("a", 0, 0, 1), delimiter(" ", 1, 1), word("b", 2, 2, 3)}},
        TokeniseCase{"AccentedLettersAndEmojiCountAsOneEach", "caf\u00e9 '\U0001F600 x' \u00fcber",
                     "", {word("caf\u00e9", 0, 0, 4), quoted("\U0001F600 x", 1, 5, 10), word("\u00fcber", 2, 11, 15)}}),
    [](const testing::TestParamInfo<TokeniseCase>& info) { return info.param.name; });

struct FaultCase {
    std::string name;
    std::string input;
    // Tokens that next() must still hand out before the call that throws.
    std::vector<std::string> texts_before_fault;
    std::string message;
    // What the position points at depends on the fault: the character that should have been a
    // delimiter, the opening quote of an unfinished string, or the end of the text after a
    // trailing backslash.
    int position;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const FaultCase& test_case, std::ostream* os) { *os << "'" << test_case.name << "'"; }

class TokenStreamFaults : public testing::TestWithParam<FaultCase> {};

// Faults are raised lazily: the constructor and the earlier calls succeed, and the call that
// reaches the bad text throws.
TEST_P(TokenStreamFaults, AfterReturningEarlierTokens) {
    const auto& test_case = GetParam();
    TokenStream stream(test_case.input);
    for (const auto& text : test_case.texts_before_fault) {
        const auto token = stream.next();
        // This has to be an ASSERT, since the next line dereferences the token.
        ASSERT_TRUE(token.has_value());
        EXPECT_EQ(token->text, text);
    }
    try {
        stream.next();
        // Reached when next() returned normally. FAIL() then leaves the test by returning, so the
        // handler below doesn't run.
        FAIL() << "no fault raised";
    } catch (const TokenStreamError& error) {
        EXPECT_EQ(error.cause_of_fault_text(), test_case.message);
        EXPECT_EQ(error.fault_token(), Token::at_fault_position(test_case.position));
        // A fault of the stream itself carries a position and a message, with neither an expanded
        // token nor candidates to suggest.
        EXPECT_EQ(error.expanded_fault_token(), nullptr);
        EXPECT_TRUE(error.list_of_candidate_text().empty());
    }
}

// In 'a'b the quoted token is returned first, and the missing delimiter at 3 comes up on the
// following call. In "one two\" the unfinished "two" is not returned: the fault replaces it, at
// position 8, one past the backslash at 7. The emoji case proves that fault positions count
// characters as well, with the opening quote at 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, TokenStreamFaults,
    testing::Values(FaultCase{"TextAfterClosingQuote", "'a'b", {"a"}, "Expecting delimiter", 3},
                    FaultCase{"TextAfterClosingQuoteLater", "x \"y\"z", {"x", "y"}, "Expecting delimiter", 5},
                    FaultCase{"TrailingBackslash", "one two\\", {"one"}, "Trailing escape character at end of text", 8},
                    FaultCase{"TrailingBackslashAlone", "a \\", {"a"}, "Trailing escape character at end of text", 3},
                    FaultCase{"UnterminatedString", "a 'b c", {"a"}, "String not terminated at end of text", 2},
                    FaultCase{"UnterminatedStringAfterEmoji", "\U0001F600 \u00e9 \"x", {"\U0001F600", "\u00e9"},
                              "String not terminated at end of text", 4}),
    [](const testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

struct StopCase {
    std::string name;
    std::string input;
    // A character index into the input, such as a caret position. It may lie past the end of the
    // text, in which case nothing is held back.
    int stop_before_index;
    std::vector<std::string> returned;
    // Text of the token that was held back, or nothing when the text ended first.
    std::optional<std::string> stopped_on;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const StopCase& test_case, std::ostream* os) { *os << "'" << test_case.name << "'"; }

class TokenStreamStops : public testing::TestWithParam<StopCase> {};

TEST_P(TokenStreamStops, BeforeTheIndex) {
    const auto& test_case = GetParam();
    TokenStream stream(test_case.input, std::nullopt, "()", test_case.stop_before_index);
    std::vector<std::string> returned;
    for (const auto& token : read_all(stream)) returned.push_back(token.text);
    EXPECT_EQ(returned, test_case.returned);
    const auto& stopped_on = stream.get_stopped_on_token();
    // Turned into an optional string so that "no token" can be compared with the expectation
    // without dereferencing it.
    EXPECT_EQ(stopped_on ? std::optional<std::string>(stopped_on->text) : std::nullopt, test_case.stopped_on);
    // Having stopped, the stream stays stopped: a further call must not hand out the token it held
    // back.
    EXPECT_EQ(stream.next(), std::nullopt);
}

// A word is held back when it reaches the index, even if it ends exactly there: in "ab cd" with
// index 2, "ab" spans 0 to 2 and is not returned. A kept delimiter is complete after one
// character, so it is returned when it starts before the index: "(" at 6 is returned for index 7
// and held back for index 6.
INSTANTIATE_TEST_SUITE_P(
    Cases, TokenStreamStops,
    testing::Values(StopCase{"WordAtCaret", "title con", 9, {"title"}, "con"},
                    StopCase{"ParenthesisBeforeCaret", "title (", 7, {"title", "("}, std::nullopt},
                    StopCase{"ParenthesisAtCaret", "title (", 6, {"title"}, "("},
                    StopCase{"WordEndingAtCaretBeforeSpace", "ab cd", 2, {}, "ab"},
                    StopCase{"CaretInsideLaterWord", "ab cd ef", 4, {"ab"}, "cd"},
                    StopCase{"CaretPastEnd", "ab", 5, {"ab"}, std::nullopt}),
    [](const testing::TestParamInfo<StopCase>& info) { return info.param.name; });

// The remainder begins straight after the last returned token, so the separating spaces and the
// quotes are still in it. The accents matter: the first token ends at character 3 but at byte 5,
// and cutting at byte 3 would split the text inside the word.
TEST(TokenStream, RemainingRawTextFollowsLastReturnedToken) {
    TokenStream stream("\u00e9t\u00e9 'a b'  rest of it");
    EXPECT_EQ(stream.get_remaining_raw_text(), "\u00e9t\u00e9 'a b'  rest of it");
    stream.next();
    EXPECT_EQ(stream.get_remaining_raw_text(), " 'a b'  rest of it");
    stream.next();
    EXPECT_EQ(stream.get_remaining_raw_text(), "  rest of it");
    EXPECT_EQ(stream.get_all_text(), "\u00e9t\u00e9 'a b'  rest of it");
}

// "a(b" comes out whole because "(" was no delimiter when it was scanned. The setters then affect
// the rest, while token numbers and positions carry on from where the stream stood.
TEST(TokenStream, DelimiterChangesApplyToCharactersNotYetScanned) {
    TokenStream stream("a(b c(d");
    EXPECT_EQ(stream.next()->text, "a(b");
    stream.set_keep_delimiters("(");
    stream.set_discard_delimiters(" ");
    EXPECT_EQ(read_all(stream), (std::vector<Token>{word("c", 1, 4, 5), delimiter("(", 2, 5), word("d", 3, 6, 7)}));
}

// "b" before "a" shows that the lists are not sorted. The helper for spaces pairs each text with "
// ", the other with the delimiter it was given, which may be empty.
TEST(TokenStream, CandidateListsKeepOrderAndDelimiter) {
    EXPECT_EQ(space_delimited_list({"b", "a"}), (std::vector<CandidateText>{{"b", " "}, {"a", " "}}));
    EXPECT_EQ(delimited_list({"(", ")"}, ""), (std::vector<CandidateText>{{"(", ""}, {")", ""}}));
}

}  // namespace
}  // namespace torvix
