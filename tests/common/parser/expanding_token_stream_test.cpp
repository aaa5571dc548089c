/*
 * Checks how a token stream replaces $name references with the tokens of the variable's value,
 * nested references included. Each token carries positions in the expanded text plus its topmost
 * token, which points back to the input as typed. Five groups of tests cover successful expansion,
 * faults, the limit on total expansion, stopping at a caret index and a change of delimiters. The
 * table-driven tests fill a store through variables_of, drain a stream with read_all and then
 * compare tokens, errors and the text split between expanded and remaining.
 */
#include "common/parser/expanding_token_stream.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "common/variables/file_user_variables.hpp"

namespace torvix {
namespace {

// A store that is never loaded or saved: only its in-memory side is used.
FileUserVariables variables_of(const std::vector<std::pair<std::string, std::string>>& variables) {
    FileUserVariables store("never-written-user-variables.json");
    for (const auto& [name, value] : variables) store.set(name, value);
    return store;
}

// Reads until the stream returns no token, which happens at the end of the input or at the stop
// index. A fault leaves as an exception, and the tokens gathered so far are lost with it.
std::vector<ExpandedToken> read_all(ExpandingTokenStream& stream) {
    std::vector<ExpandedToken> tokens;
    while (auto token = stream.next()) tokens.push_back(*token);
    return tokens;
}

// What a test checks of one expanded token.
struct Expected {
    std::string text;
    // Counted in characters of the expanded text. The outer span includes quotes and the inner one
    // does not: 'big cat' at {4, 13} has the inner span {5, 12}.
    StartEnd outer;
    StartEnd inner;
    // 0 for a token of the input itself, 1 for one from a variable's value, 2 for one from a
    // variable referenced inside that value.
    int depth;
    // Counted in the unexpanded input, so tokens from the same reference share it at whatever
    // depth they arise.
    StartEnd topmost_outer;
};

void expect_tokens(const std::vector<ExpandedToken>& tokens, const std::vector<Expected>& expected) {
    // Ends the function on a mismatch, which keeps the loop from indexing past the shorter list.
    // ASSERT_EQ needs a function returning void for this.
    ASSERT_EQ(tokens.size(), expected.size());
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        SCOPED_TRACE("token " + std::to_string(i) + " '" + tokens[i].text + "'");
        EXPECT_EQ(tokens[i].text, expected[i].text);
        // Numbers run on from 0 over the expanded tokens; the references themselves take none.
        EXPECT_EQ(tokens[i].token_number, static_cast<int>(i));
        EXPECT_EQ(tokens[i].outer_indices, expected[i].outer);
        EXPECT_EQ(tokens[i].inner_indices, expected[i].inner);
        EXPECT_EQ(tokens[i].variable_depth, expected[i].depth);
        EXPECT_EQ(tokens[i].topmost_token.outer_indices, expected[i].topmost_outer);
    }
}

struct ExpansionCase {
    // Also used as the gtest case name, so it must be unique within its suite and hold only
    // letters, digits and underscores.
    std::string name;
    std::vector<std::pair<std::string, std::string>> variables;
    std::string input;
    std::vector<Expected> expected;
    std::string expanded_text;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const ExpansionCase& test_case, std::ostream* os) { *os << "'" << test_case.name << "'"; }

class ExpandingTokenStreamExpands : public testing::TestWithParam<ExpansionCase> {};

TEST_P(ExpandingTokenStreamExpands, WithExpandedSpansAndTopmostTokens) {
    const auto& test_case = GetParam();
    const auto store = variables_of(test_case.variables);
    ExpandingTokenStream stream(test_case.input, store, std::nullopt, "()");
    expect_tokens(read_all(stream), test_case.expected);
    // Quotes around a reference disappear together with it, while quotes inside a value stay: x
    // '$outer' y becomes x ( 'big cat' ) y. The text is complete only because the stream was read
    // to its end.
    EXPECT_EQ(stream.get_expanded_raw_text(), test_case.expanded_text);
    EXPECT_EQ(stream.get_remaining_raw_text(), "");
}

// Later input tokens shift by the difference in length. In the first case the 2 characters of $x
// become 18, so "and" moves from 3 to 19; in the second $e vanishes but both blanks stay, so "b"
// moves from 5 to 3. A dollar opens a reference only at the start of a token and not before a
// second dollar, so "$$a", "x$a" and "\$a" pass as text though no variable exists. Positions count
// characters, not bytes: the emoji occupies just {2, 3}.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExpandingTokenStreamExpands,
    testing::Values(
        ExpansionCase{"ReferenceBeforeInputTokens",
                      {{"x", "title contains cat"}},
                      "$x and tag is pet",
                      {{"title", {0, 5}, {0, 5}, 1, {0, 2}},
                       {"contains", {6, 14}, {6, 14}, 1, {0, 2}},
                       {"cat", {15, 18}, {15, 18}, 1, {0, 2}},
                       {"and", {19, 22}, {19, 22}, 0, {3, 6}},
                       {"tag", {23, 26}, {23, 26}, 0, {7, 10}},
                       {"is", {27, 29}, {27, 29}, 0, {11, 13}},
                       {"pet", {30, 33}, {30, 33}, 0, {14, 17}}},
                      "title contains cat and tag is pet"},
        ExpansionCase{"EmptyValueShiftsLeft",
                      {{"e", ""}},
                      "a $e b",
                      {{"a", {0, 1}, {0, 1}, 0, {0, 1}}, {"b", {3, 4}, {3, 4}, 0, {5, 6}}},
                      "a  b"},
        ExpansionCase{"NestedReferencesAndQuotedReference",
                      {{"outer", "( $inner )"}, {"inner", "'big cat'"}},
                      "x '$outer' y",
                      {{"x", {0, 1}, {0, 1}, 0, {0, 1}},
                       {"(", {2, 3}, {2, 3}, 1, {2, 10}},
                       {"big cat", {4, 13}, {5, 12}, 2, {2, 10}},
                       {")", {14, 15}, {14, 15}, 1, {2, 10}},
                       {"y", {16, 17}, {16, 17}, 0, {11, 12}}},
                      "x ( 'big cat' ) y"},
        ExpansionCase{"SameVariableTwiceIsNotRecursive",
                      {{"a", "p"}},
                      "$a and $a",
                      {{"p", {0, 1}, {0, 1}, 1, {0, 2}},
                       {"and", {2, 5}, {2, 5}, 0, {3, 6}},
                       {"p", {6, 7}, {6, 7}, 1, {7, 9}}},
                      "p and p"},
        ExpansionCase{"DoubleDollarAndEmbeddedDollarAreNoReferences",
                      {},
                      "$$a x$a \\$a",
                      {{"$$a", {0, 3}, {0, 3}, 0, {0, 3}},
                       {"x$a", {4, 7}, {4, 7}, 0, {4, 7}},
                       {"\\$a", {8, 11}, {8, 11}, 0, {8, 11}}},
                      "$$a x$a \\$a"},
        ExpansionCase{"NonAsciiNamesValuesAndEmoji",
                      {{"caf\u00e9", "\U0001F600 \u00fcber"}},
                      "\u00e9 $caf\u00e9 \u00e0",
                      {{"\u00e9", {0, 1}, {0, 1}, 0, {0, 1}},
                       {"\U0001F600", {2, 3}, {2, 3}, 1, {2, 7}},
                       {"\u00fcber", {4, 8}, {4, 8}, 1, {2, 7}},
                       {"\u00e0", {9, 10}, {9, 10}, 0, {8, 9}}},
                      "\u00e9 \U0001F600 \u00fcber \u00e0"}),
    [](const testing::TestParamInfo<ExpansionCase>& info) { return info.param.name; });

TEST(ExpandingTokenStream, TopmostTokenOfInputTokenCarriesExpandedNumber) {
    const auto store = variables_of({{"x", "a b"}});
    ExpandingTokenStream stream("$x c", store);
    const auto tokens = read_all(stream);
    ASSERT_EQ(tokens.size(), 3u);
    // The input token "c" is second in the input, but its topmost copy also gets number 2, the one
    // it has after "$x" has become two tokens.
    EXPECT_EQ(tokens[2].topmost_token.token_number, 2);
    EXPECT_EQ(tokens[2].topmost_token.text, "c");
    // For a token out of a value, the topmost token is the reference as typed.
    EXPECT_EQ(tokens[0].topmost_token.text, "$x");
}

struct ExpansionFaultCase {
    std::string name;
    std::vector<std::pair<std::string, std::string>> variables;
    std::string input;
    std::string message;
    // False when the fault is put on a token of the input alone, as for recursion. There is then
    // no topmost token, and topmost_outer is not compared.
    bool fault_is_expanded;
    StartEnd fault_outer;
    StartEnd topmost_outer;
    // For an unknown or malformed reference these are the known variables with their dollar sign;
    // for recursion and open quotes the list is empty.
    std::vector<CandidateText> candidates;
    // These two show where the stream stood at the fault: what it had expanded by then, and the
    // unread rest.
    std::string expanded_text;
    std::string remaining_text;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const ExpansionFaultCase& test_case, std::ostream* os) { *os << "'" << test_case.name << "'"; }

class ExpandingTokenStreamFaults : public testing::TestWithParam<ExpansionFaultCase> {};

TEST_P(ExpandingTokenStreamFaults, WithFaultTokenAndCandidates) {
    const auto& test_case = GetParam();
    const auto store = variables_of(test_case.variables);
    ExpandingTokenStream stream(test_case.input, store);
    try {
        read_all(stream);
        // Leaves the test at once, so the text checks at the end run only after a fault was
        // caught.
        FAIL() << "no fault raised";
    } catch (const TokenStreamError& error) {
        EXPECT_EQ(error.cause_of_fault_text(), test_case.message);
        EXPECT_EQ(error.expanded_fault_token() != nullptr, test_case.fault_is_expanded);
        EXPECT_EQ(error.fault_token().outer_indices, test_case.fault_outer);
        if (error.expanded_fault_token() != nullptr) {
            EXPECT_EQ(error.expanded_fault_token()->topmost_token.outer_indices, test_case.topmost_outer);
        }
        EXPECT_EQ(error.list_of_candidate_text(), test_case.candidates);
    }
    EXPECT_EQ(stream.get_expanded_raw_text(), test_case.expanded_text);
    EXPECT_EQ(stream.get_remaining_raw_text(), test_case.remaining_text);
}

// Recursion blames the reference in the input, $a at {2, 4}, and its message spells out the chain.
// Other faults carry expanded positions: with v as "p $missing", the input "x $v" expands to "x p
// $missing", so the fault lies at {4, 12} and its topmost token at {2, 4}. An open quote gets an
// empty span at the quote, and the remaining text is the rest of the value followed by the rest of
// the input. A quote opened in a value can't be closed by one in the input, since each value is
// tokenised by itself.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExpandingTokenStreamFaults,
    testing::Values(
        ExpansionFaultCase{"RecursionChain",
                           {{"a", "$b"}, {"b", "$a"}},
                           "x $a y",
                           "Recursive variable reference detected: '$a' -> '$b' -> '$a'",
                           false, {2, 4}, {}, {}, "x $a", " y"},
        ExpansionFaultCase{"UnknownVariable",
                           {{"one", "1"}, {"two", "2"}},
                           "a $three b",
                           "Unknown variable reference '$three'",
                           true, {2, 8}, {2, 8}, {{"$one", " "}, {"$two", " "}}, "a $three", " b"},
        ExpansionFaultCase{"LoneDollarIsInvalid",
                           {{"v", "1"}},
                           "a $ b",
                           "Invalid variable reference '$' does not match pattern '\\$[\\w\\-\\+]+'",
                           true, {2, 3}, {2, 3}, {{"$v", " "}}, "a $", " b"},
        ExpansionFaultCase{"NameWithOtherCharactersIsInvalid",
                           {},
                           "$a.b",
                           "Invalid variable reference '$a.b' does not match pattern '\\$[\\w\\-\\+]+'",
                           true, {0, 4}, {0, 4}, {}, "$a.b", ""},
        ExpansionFaultCase{"UnknownInsideValueAtExpandedPosition",
                           {{"v", "p $missing"}},
                           "x $v",
                           "Unknown variable reference '$missing'",
                           true, {4, 12}, {2, 4}, {{"$v", " "}}, "x p $missing", ""},
        ExpansionFaultCase{"UnterminatedQuoteInValueAtExpandedPosition",
                           {{"q", "a 'b c"}},
                           "xy $q z",
                           "String not terminated at end of text",
                           true, {5, 5}, {3, 5}, {}, "xy a", " 'b c z"},
        ExpansionFaultCase{"InputQuoteCannotCloseValueQuote",
                           {{"q", "'"}},
                           "$q '",
                           "String not terminated at end of text",
                           true, {0, 0}, {0, 2}, {}, "", "' '"}),
    [](const testing::TestParamInfo<ExpansionFaultCase>& info) { return info.param.name; });

// Variables that each refer to the next one twice: the expansion doubles at every level.
std::vector<std::pair<std::string, std::string>> doubling_chain(int levels) {
    std::vector<std::pair<std::string, std::string>> variables;
    // For one level this gives v0 as "$v1 $v1" and v1 as "x". With n levels, $v0 yields 2^n
    // tokens.
    for (int i = 0; i < levels; ++i) {
        const std::string next = "$v" + std::to_string(i + 1);
        variables.emplace_back("v" + std::to_string(i), next + " " + next);
    }
    // The last variable holds plain text, so the chain ends and is not recursive.
    variables.emplace_back("v" + std::to_string(levels), "x");
    return variables;
}

struct ExpansionBoundCase {
    std::string name;
    std::vector<std::pair<std::string, std::string>> variables;
    std::string input;
    // Not compared for a case that faults, because read_all throws first.
    std::size_t token_count;  // when within the bound
    std::optional<StartEnd> fault_outer;  // when beyond it: the reference in the input
};

// gtest finds this overload by argument lookup, so it has to stay in the same namespace as the
// case type.
void PrintTo(const ExpansionBoundCase& test_case, std::ostream* os) { *os << "'" << test_case.name << "'"; }

class ExpandingTokenStreamBound : public testing::TestWithParam<ExpansionBoundCase> {};

TEST_P(ExpandingTokenStreamBound, OnTheLengthOfAllValues) {
    const auto& test_case = GetParam();
    const auto store = variables_of(test_case.variables);
    ExpandingTokenStream stream(test_case.input, store);
    try {
        EXPECT_EQ(read_all(stream).size(), test_case.token_count);
        EXPECT_FALSE(test_case.fault_outer) << "no fault raised";
    } catch (const TokenStreamError& error) {
        // Guards the dereference below: an unexpected fault ends the test here and prints the
        // error.
        ASSERT_TRUE(test_case.fault_outer) << error.what();
        EXPECT_EQ(error.cause_of_fault_text(), "Variable expansion exceeds 100,000 characters");
        // The fault is charged to the reference typed in the input, however deep the expansion had
        // gone, so there is no expanded token.
        EXPECT_EQ(error.expanded_fault_token(), nullptr);
        EXPECT_EQ(error.fault_token().outer_indices, *test_case.fault_outer);
        // The text built up before the fault must be bounded as well, not just the number of
        // tokens.
        EXPECT_LE(stream.get_expanded_raw_text().size(), 100'000u + test_case.input.size());
    }
}

// The bound applies to the sum over all expansions, not to a single value. Ten levels give 1024
// tokens plus "q", 1025 in all, while forty would give 2^40. Two values of 50'000 reach exactly
// 100'000 and pass; two of 50'001 make 100'002, and the fault falls on the second reference at {3,
// 5}. The last case has 50'000 characters per value but one byte more in UTF-8, and still passes.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExpandingTokenStreamBound,
    testing::Values(
        ExpansionBoundCase{"DoublingChainOfFortyLevels", doubling_chain(40), "q $v0", 0, StartEnd{2, 5}},
        ExpansionBoundCase{"DoublingChainOfTenLevels", doubling_chain(10), "q $v0", 1025, std::nullopt},
        ExpansionBoundCase{"ValuesAddingUpToTheBound", {{"a", std::string(50'000, 'y')}}, "$a $a", 2, std::nullopt},
        ExpansionBoundCase{
            "OneCharacterBeyondTheBound", {{"a", std::string(50'001, 'y')}}, "$a $a", 0, StartEnd{3, 5}},
        ExpansionBoundCase{
            "CharactersAreCountedNotBytes", {{"a", std::string(49'999, 'y') + "\u00e9"}}, "$a $a", 2, std::nullopt}),
    [](const testing::TestParamInfo<ExpansionBoundCase>& info) { return info.param.name; });

struct ExpansionStopCase {
    std::string name;
    std::string input;
    // An index into the input as typed; the stream has to carry it over to the expanded text as
    // references before it grow or shrink.
    int stop_before_index;
    std::vector<std::string> returned;
    // The token held back at the caret, or empty when the input ran out first.
    std::optional<std::string> stopped_on;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const ExpansionStopCase& test_case, std::ostream* os) { *os << "'" << test_case.name << "'"; }

class ExpandingTokenStreamStops : public testing::TestWithParam<ExpansionStopCase> {};

TEST_P(ExpandingTokenStreamStops, AtTheCaretOfTheInput) {
    const auto& test_case = GetParam();
    const auto store = variables_of({{"x", "title contains"}, {"e", ""}});
    ExpandingTokenStream stream(test_case.input, store, std::nullopt, "()", test_case.stop_before_index);
    std::vector<std::string> returned;
    for (const auto& token : read_all(stream)) returned.push_back(token.text);
    EXPECT_EQ(returned, test_case.returned);
    // Only meaningful once the stream has been drained, which the loop above has done.
    const auto& stopped_on = stream.get_stopped_on_token();
    EXPECT_EQ(stopped_on ? std::optional<std::string>(stopped_on->text) : std::nullopt, test_case.stopped_on);
}

// A token that ends at the index is held back, as it may still be in the middle of being typed.
// "$unkno" ends at 8 and so raises no fault for an unknown variable. In "$x cat dog" the word
// "cat" ends at 6 in the input but at 18 after expansion, and is still the one stopped on. A
// parenthesis ending at the index is returned all the same, since it is a complete token by
// itself.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExpandingTokenStreamStops,
    testing::Values(ExpansionStopCase{"ReferenceAtCaretIsNotExpanded", "a $unkno", 8, {"a"}, "$unkno"},
                    ExpansionStopCase{"IndexFollowsInputThroughLongerValue", "$x cat dog", 6, {"title", "contains"}, "cat"},
                    ExpansionStopCase{"IndexFollowsInputThroughEmptyValue", "$e cat dog", 6, {}, "cat"},
                    ExpansionStopCase{"ParenthesisBeforeCaretAfterExpansion", "$x (", 4, {"title", "contains", "("},
                                      std::nullopt}),
    [](const testing::TestParamInfo<ExpansionStopCase>& info) { return info.param.name; });

TEST(ExpandingTokenStream, DelimiterChangesReachStreamsOpenedLater) {
    const auto store = variables_of({{"p", "(a)"}});
    ExpandingTokenStream stream("$p", store);
    // The value of p is tokenised only when its reference is reached, so delimiters set before the
    // first read apply to it too, and "(a)" splits into three tokens.
    stream.set_keep_delimiters("()");
    std::vector<std::string> texts;
    for (const auto& token : read_all(stream)) texts.push_back(token.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"(", "a", ")"}));
}

}  // namespace
}  // namespace torvix
