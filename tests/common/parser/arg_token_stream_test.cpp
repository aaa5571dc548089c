/*
 * Covers reading typed arguments from a token stream that expands variables. pop reads the next
 * token, notes its argument type under the token's number and then parses it; for_each repeats
 * this until the handler returns false or the input ends. The tests look at both the values and
 * this record, which has to be right even when parsing fails.
 */
#include "common/parser/arg_token_stream.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "common/parser/number_arg_parsers.hpp"
#include "common/parser/partial_date_arg_parser.hpp"
#include "common/parser/token_arg_parser.hpp"
#include "common/variables/file_user_variables.hpp"

namespace torvix {
namespace {

class ArgTokenStreamTest : public testing::Test {
protected:
    FileUserVariables variables_{"never-written-user-variables.json"};
};

std::vector<std::string> texts_of(const std::vector<ExpandedToken>& tokens) {
    std::vector<std::string> texts;
    for (const auto& token : tokens) texts.push_back(token.text);
    return texts;
}

TEST_F(ArgTokenStreamTest, RecordsTypesOfPoppedTokensOnly) {
    // The value holds two tokens, so numbering follows the expanded text: "title" is 0, "5" is 1
    // and "6" is 2.
    variables_.set("n", "5 6");
    ArgTokenStream stream("title $n x", variables_);
    EXPECT_EQ(stream.next_arg(ArgType::ARG_FIELD)->text, "title");
    EXPECT_EQ(pop(stream, UINT), 5);
    // An explicit type replaces the parser's own ARG_INT in the record, while the parsing stays
    // the same.
    EXPECT_EQ(pop(stream, UINT, ArgType::ARG_KEYWORD), 6);
    EXPECT_EQ(stream.next()->text, "x");  // read without recording
    // At the end of the input nothing is recorded, so the map below has no entry for "x" or for
    // this call.
    EXPECT_EQ(stream.next_arg(ArgType::ARG_TEXT), std::nullopt);

    EXPECT_EQ(texts_of(stream.list_of_popped_tokens()), (std::vector<std::string>{"title", "5", "6"}));
    const std::map<int, ArgType> expected{{0, ArgType::ARG_FIELD}, {1, ArgType::ARG_INT}, {2, ArgType::ARG_KEYWORD}};
    EXPECT_EQ(stream.map_of_token_number_to_arg_type(), expected);

    // Setting a type again for a token already popped overwrites its entry.
    stream.set_token_arg_type(stream.list_of_popped_tokens()[0], ArgType::ARG_OPERATOR);
    EXPECT_EQ(stream.map_of_token_number_to_arg_type().at(0), ArgType::ARG_OPERATOR);
}

TEST_F(ArgTokenStreamTest, MalformedArgumentIsRecordedBeforeItFails) {
    ArgTokenStream stream("-1", variables_);
    try {
        (void)pop(stream, UINT);
        // FAIL returns from the test without throwing, so the handler below does not see it.
        FAIL() << "accepted";
    } catch (const ArgumentError& error) {
        EXPECT_EQ(error.message(), "Invalid value, expecting unsigned integer value");
        ASSERT_TRUE(error.fault_token().has_value());
        EXPECT_EQ(error.fault_token()->text, "-1");
    }
    // The type is noted before the parser runs, so the refused "-1" still has its entry.
    EXPECT_EQ(stream.map_of_token_number_to_arg_type().at(0), ArgType::ARG_INT);
}

TEST_F(ArgTokenStreamTest, PopOnExhaustedStreamNamesWhatWasExpected) {
    ArgTokenStream stream("", variables_);
    try {
        (void)pop(stream, PARTIAL_DATE);
        FAIL() << "no error";
    } catch (const ArgumentError& error) {
        EXPECT_EQ(error.message(), "Insufficient parameters, expecting date or partial date");
        // There is no token to blame at the end of the input, so the message relies on the
        // parser's description of what it expects.
        EXPECT_FALSE(error.fault_token().has_value());
        EXPECT_TRUE(error.list_of_candidate_text().empty());
    }
    EXPECT_TRUE(stream.list_of_popped_tokens().empty());
}

TEST_F(ArgTokenStreamTest, ForEachStopsWhenHandlerDeclines) {
    ArgTokenStream stream("a b c d", variables_);
    std::vector<std::string> seen;
    for_each(stream, TOKEN, [&](const ExpandedToken& token) {
        seen.push_back(token.text);
        return token.text != "b";
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b"}));
    // The declined "b" has already been consumed; reading goes on after it.
    EXPECT_EQ(stream.next()->text, "c");
}

TEST_F(ArgTokenStreamTest, ForEachReadsToTheEndWithOverriddenType) {
    // The last argument makes each parenthesis a token of its own, so "(a)" gives three tokens.
    ArgTokenStream stream("(a)", variables_, std::nullopt, "()");
    std::vector<std::string> seen;
    for_each(stream, TOKEN, [&](const ExpandedToken& token) {
        seen.push_back(token.text);
        return true;
    }, ArgType::ARG_OPERATOR);
    EXPECT_EQ(seen, (std::vector<std::string>{"(", "a", ")"}));
    EXPECT_EQ(stream.map_of_token_number_to_arg_type().size(), 3u);
    EXPECT_EQ(stream.map_of_token_number_to_arg_type().at(2), ArgType::ARG_OPERATOR);
}

TEST_F(ArgTokenStreamTest, LexicalFaultPassesThroughPop) {
    ArgTokenStream stream("'open", variables_);
    // The open quote fails while the token is being read, before any parser sees it, so the error
    // is a TokenStreamError.
    EXPECT_THROW((void)pop(stream, TOKEN), TokenStreamError);
}

}  // namespace
}  // namespace torvix
