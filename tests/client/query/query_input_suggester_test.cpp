/*
 * Checks which completions are offered for a partly typed query at a given caret, and the starting
 * index that goes with them. One parameterised test feeds each case's text and caret to a freshly
 * built suggester, which works with the fixture's variables and parser, and compares both results
 * in full, order included. Small helpers build the expected candidate lists.
 */
#include "client/query/query_input_suggester.hpp"

#include <gtest/gtest.h>

#include "client/query/infix_query_parser.hpp"
#include "client/query/query_test_variables.hpp"

namespace torvix {
namespace {

// The order counts: for empty input the field names are expected in this sequence.
const std::vector<std::string> FIELD_NAMES{"teaseId", "authorId", "type",   "title", "summary", "author",      "tag",
                                           "date",    "rating",   "text",   "totm",  "status",  "authorStatus"};

struct SuggestionCase {
    std::string name;
    std::string input;
    std::optional<int> caret;  // the end of the input when absent
    std::vector<CandidateText> suggestions;
    // In these cases this is the length of the part typed before the caret, not an offset into the
    // input: "title con" gives 3. After a space, or inside an unclosed quote, it is 0.
    int starting_index;
};

std::vector<CandidateText> words(const std::vector<std::string>& list) { return space_delimited_list(list); }

// What may begin a condition: the field names, then "not", then an opening parenthesis. The pushes
// must stay in this order, and the parenthesis carries an empty second member where "not" has a
// space.
std::vector<CandidateText> opening_words() {
    auto list = words(FIELD_NAMES);
    list.push_back({"not", " "});
    list.push_back({"(", ""});
    return list;
}

class QueryInputSuggesterTest : public testing::TestWithParam<SuggestionCase> {
protected:
    // "fox" and "food" share the prefix "fo", so "$fo" has to offer both, in the order stored
    // here, and leave out "cat". The text of "bad" misspells a field name, so that the fault lies
    // inside the variable.
    query_test::QueryTestVariables variables_{
        {{"fox", "title contains fox"}, {"cat", "tag is cat"}, {"food", "text contains food"}, {"bad", "titel"}}};
    InfixQueryParser parser_;
};

TEST_P(QueryInputSuggesterTest, SuggestsCompletionsForTheWordAtTheCaret) {
    const auto& c = GetParam();
    QueryInputSuggester suggester(variables_, parser_);
    // Without a caret the whole input counts. With caret 2 in "title contains cat" just "ti" is
    // completed, whatever follows it.
    suggester.update(c.input, c.caret.value_or(static_cast<int>(c.input.size())));
    EXPECT_EQ(suggester.list_of_suggestions(), c.suggestions);
    EXPECT_EQ(suggester.suggestion_starting_index(), c.starting_index);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QueryInputSuggesterTest,
    testing::Values(
        SuggestionCase{"StartOfField", "ti", std::nullopt, words({"title"}), 2},
        SuggestionCase{"Verb", "title con", std::nullopt, words({"contains"}), 3},
        SuggestionCase{"AfterCompleteQuery", "title contains cat ", std::nullopt, words({"and", "or"}), 0},
        SuggestionCase{"EnumerationValue", "type is r", std::nullopt, words({"reg"}), 1},
        SuggestionCase{"VariableName", "$fo", std::nullopt, words({"$fox", "$food"}), 3},
        SuggestionCase{"FaultBeforeCaret", "titel ", std::nullopt, {}, 0},
        SuggestionCase{"EmptyInput", "", std::nullopt, opening_words(), 0},
        SuggestionCase{"UnclosedQuote", "title contains 'ca", std::nullopt, {}, 0},
        SuggestionCase{"CaretInsideWord", "title contains cat", 2, words({"title"}), 2},
        SuggestionCase{"UnknownVariableAtCaret", "$zz", std::nullopt, {}, 3},
        SuggestionCase{"VariableAsArgument", "title contains $f", std::nullopt, words({"$fox", "$food"}), 2},
        SuggestionCase{"ExpandedVariableBeforeCaret", "$fox a", std::nullopt, words({"and"}), 1},
        SuggestionCase{"FaultInsideVariableBeforeCaret", "$bad ", std::nullopt, {}, 0},
        SuggestionCase{"OperatorAfterCondition", "tag is x o", std::nullopt, words({"or"}), 1},
        SuggestionCase{"ParenthesisAtCaretIsParsed", "(", std::nullopt, [] {
                           // An opening parenthesis starts a new condition, so the words are those
                           // for empty input, and the parenthesis itself is not counted as a typed
                           // part.
                           auto list = opening_words();
                           return list;
                       }(), 0},
        SuggestionCase{"ClosingParenthesisOffered", "(tag is x ", std::nullopt, [] {
                           // With a parenthesis still open, closing it is offered after the two
                           // operators; "title contains cat " has none open and gets the operators
                           // alone.
                           auto list = words({"and", "or"});
                           list.push_back({")", ""});
                           return list;
                       }(), 0},
        SuggestionCase{"FaultAtCaret", "tag is x (", std::nullopt, {}, 1},
        SuggestionCase{"StatusWords", "status is ", std::nullopt, words({"active", "deleted"}), 0},
        SuggestionCase{"NoMatchingWord", "title q", std::nullopt, {}, 1}),
    [](const testing::TestParamInfo<SuggestionCase>& info) { return info.param.name; });

}  // namespace
}  // namespace torvix
