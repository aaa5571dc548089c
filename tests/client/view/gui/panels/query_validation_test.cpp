/*
 * Feeds query texts to the validation without a window and checks the result it returns: a status
 * line, a postfix query if the text is valid, and spans for colours and errors. The spans come in
 * two sets, one for the text as typed and one for its expansion, and the columns of the two differ
 * once a variable is replaced. The later tests check the helpers that turn tokens, candidates and
 * search limits into a caret mark, a completion or a message.
 */
#include "client/view/gui/panels/query_validation.hpp"

#include <gtest/gtest.h>

#include "client/query/infix_query_parser.hpp"
#include "client/query/query_test_variables.hpp"

namespace torvix {
namespace {

using query_test::QueryTestVariables;
using Variables = std::vector<std::pair<std::string, std::string>>;

QueryValidation validated(const std::string& text, const QueryTestVariables& variables = {}) {
    const InfixQueryParser parser;
    return validate_query(text, variables, parser);
}

// Finds a span by its exact start and end, so a token coloured one character too far gives nullopt
// and fails the comparison.
std::optional<ArgType> type_at(const std::vector<ArgTypeSpan>& spans, StartEnd span) {
    for (const ArgTypeSpan& type_span : spans) {
        if (type_span.span == span) return type_span.arg_type;
    }
    return std::nullopt;
}

TEST(QueryValidation, EmptyInputExpectsAQuery) {
    const QueryValidation validation = validated("");
    EXPECT_EQ(validation.status_text, "Infix Error: Unexpected end of input when expecting a query");
    EXPECT_FALSE(validation.postfix_query);
    EXPECT_FALSE(validation.entry_error_span);
    EXPECT_FALSE(validation.expansion_error_span);
    const std::string expected = candidate_display_text(validation.list_of_expected);
    // rfind from position 0 can match only at the start, so this requires the open bracket to come
    // first in the list.
    EXPECT_EQ(expected.rfind("(, ", 0), 0U) << expected;
    EXPECT_NE(expected.find("not "), std::string::npos) << expected;
    EXPECT_NE(expected.find("title "), std::string::npos) << expected;
}

TEST(QueryValidation, ValidQueryColoursFieldVerbAndQuotedTextOnly) {
    const QueryValidation validation = validated("title contains 'big cat'");
    EXPECT_EQ(validation.status_text, "Okay");
    ASSERT_TRUE(validation.postfix_query);
    // Without a variable both rows have the same columns. Ends are exclusive: the quotes stand at
    // 15 and 23, so the text between them is 16 to 23.
    for (const auto* spans : {&validation.entry_type_spans, &validation.expansion_type_spans}) {
        EXPECT_EQ(type_at(*spans, {0, 5}), ArgType::ARG_FIELD);
        EXPECT_EQ(type_at(*spans, {6, 14}), ArgType::ARG_VERB);
        // Between the quotes, not the quotes themselves.
        EXPECT_EQ(type_at(*spans, {16, 23}), ArgType::ARG_TEXT);
        EXPECT_EQ(spans->size(), 3U);
    }
    EXPECT_EQ(validation.expansion_text, "title contains 'big cat'");
    const std::string expected = candidate_display_text(validation.list_of_expected);
    EXPECT_NE(expected.find("and "), std::string::npos) << expected;
    EXPECT_NE(expected.find("or "), std::string::npos) << expected;
}

TEST(QueryValidation, FaultsAreMarkedWhereTheyCanBeShown) {
    const QueryTestVariables variables({{"loop", "$loop"}, {"x", "title contains cat"}});
    struct Case {
        std::string text;
        std::string status_prefix;
        std::optional<StartEnd> entry_error;
        std::optional<StartEnd> expansion_error;
    };
    // In the fifth case the bracket follows "cat", which ends at 18, and a space, so it covers 19
    // to 20. The last case lacks a token instead of having a wrong one, so neither row has a place
    // to mark.
    const Case cases[] = {
        // The opening quote of an unterminated text, in both rows.
        {"title contains 'big", "Token Error: ", StartEnd{15, 16}, StartEnd{15, 16}},
        {"$nope", "Token Error: ", StartEnd{0, 5}, StartEnd{0, 5}},
        // A recursive reference has no place in the expansion.
        {"$loop", "Token Error: ", StartEnd{0, 5}, std::nullopt},
        {"title nonsense cat", "Argument Error: ", StartEnd{6, 14}, StartEnd{6, 14}},
        {"title contains cat )", "Infix Error: ", StartEnd{19, 20}, StartEnd{19, 20}},
        {"title contains", "Argument Error: ", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QueryValidation validation = validated(c.text, variables);
        EXPECT_EQ(validation.status_text.rfind(c.status_prefix, 0), 0U) << validation.status_text;
        EXPECT_FALSE(validation.postfix_query);
        EXPECT_EQ(validation.entry_error_span, c.entry_error);
        EXPECT_EQ(validation.expansion_error_span, c.expansion_error);
    }
}

TEST(QueryValidation, VariableIsColouredInTheExpansionOnlyAndMarkedWholeUnderTheCaret) {
    const QueryTestVariables variables(Variables{{"x", "title contains cat"}});
    const QueryValidation validation = validated("$x and", variables);
    EXPECT_EQ(validation.expansion_text, "title contains cat and");
    // Nothing of "$x" is coloured in the entry; "and" is.
    EXPECT_FALSE(type_at(validation.entry_type_spans, {0, 2}));
    EXPECT_EQ(type_at(validation.entry_type_spans, {3, 6}), ArgType::ARG_OPERATOR);
    EXPECT_EQ(type_at(validation.expansion_type_spans, {0, 5}), ArgType::ARG_FIELD);
    EXPECT_EQ(type_at(validation.expansion_type_spans, {6, 14}), ArgType::ARG_VERB);
    EXPECT_EQ(type_at(validation.expansion_type_spans, {15, 18}), ArgType::ARG_TEXT);

    // The last token has no next token to end its mark, so the length of the expansion, 22, closes
    // it.
    const int length = static_cast<int>(validation.expansion_text.size());
    struct Case {
        int caret;
        std::optional<StartEnd> span;
    };
    // "$x" expands to 18 characters and its mark runs to 19, where "and" starts. A caret at 3
    // touches the start of "and" and belongs to it, a caret at 6 is at the end of the text and
    // still does, and 7 lies past the end.
    const Case cases[] = {
        {0, StartEnd{0, 19}}, {2, StartEnd{0, 19}}, {3, StartEnd{19, 22}}, {6, StartEnd{19, 22}}, {7, std::nullopt}};
    for (const Case& c : cases) {
        EXPECT_EQ(caret_token_span(validation.list_of_popped_tokens, c.caret, length), c.span) << c.caret;
    }
}

TEST(QueryValidation, CandidatesAreSortedByCodePointWithTheirDelimiters) {
    // The bracket (0x29) sorts before "Z" (0x5A), and that before the small letters. The delimiter
    // stays with its candidate, which is why a space precedes some of the commas.
    EXPECT_EQ(candidate_display_text({{"or", " "}, {")", ""}, {"and", " "}, {"Zed", " "}}), "), Zed , and , or ");
    EXPECT_EQ(candidate_display_text({}), "");
}

TEST(QueryValidation, CompletionIsTheCommonRestOfEverySuggestion) {
    struct Case {
        std::vector<CandidateText> suggestions;
        int starting_index;
        std::string completion;
    };
    // The completion is what the suggestions share, delimiter included, less the characters
    // already typed. "authorId" and "authorStatus" share "author", and without its first 2
    // characters "thor" is left. The index counts characters, not bytes: in the last case 1 skips
    // the two bytes of "é".
    const Case cases[] = {
        {{{"title", " "}}, 3, "le "},
        {{{"author", " "}, {"authorId", " "}, {"authorStatus", " "}}, 6, ""},
        {{{"authorId", " "}, {"authorStatus", " "}}, 2, "thor"},
        {{{"(", ""}}, 0, "("},
        {{}, 0, ""},
        // The common bytes of "é" and "è" are half a character: nothing of it is inserted.
        {{{"caf\xC3\xA9", " "}, {"caf\xC3\xA8", " "}}, 1, "af"},
        {{{"\xC3\xA9t\xC3\xA9", " "}}, 1, "t\xC3\xA9 "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(completion_text(c.suggestions, c.starting_index), c.completion);
    }
}

TEST(QueryValidation, LimitWarningTexts) {
    PostfixQueryResult result;
    result.max_match_count = 10'000'000;
    result.total_match_count = 10'000'123;
    result.total_tease_count = 1'234'567;
    result.queried_tease_count = 617'284;
    EXPECT_EQ(limit_reached_headline(result), "Limit of 10,000,000 matching items was reached.");
    EXPECT_EQ(limit_reached_detail(result),
              "Search stopped with 10,000,123 matching items.\nSearched 617,284 of 1,234,567 teases (50.0%).");
    // With no teases at all the share is given as 0.0% rather than divided by zero.
    result.queried_tease_count = 0;
    result.total_tease_count = 0;
    EXPECT_EQ(limit_reached_detail(result),
              "Search stopped with 10,000,123 matching items.\nSearched 0 of 0 teases (0.0%).");
}

}  // namespace
}  // namespace torvix
