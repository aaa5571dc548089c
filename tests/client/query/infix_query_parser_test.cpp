/*
 * Checks how infix queries become postfix chains, which words are offered next, what role each
 * token gets and how malformed input fails. The fixture's convert tokenizes a query and runs the
 * parser; describe then shortens the chain to letters and operator words, and texts_of flattens
 * candidates to strings, so the tables can hold plain text. Syntax errors are expected as
 * InfixError with an optional fault token, while an absent or unsuitable verb is expected as
 * ArgumentError.
 */
#include "client/query/infix_query_parser.hpp"

#include <gtest/gtest.h>

#include "client/query/boolean_queries.hpp"
#include "client/query/field_list_compare.hpp"
#include "client/query/field_text_compare.hpp"
#include "client/query/field_value_compare.hpp"
#include "client/query/infix_error.hpp"
#include "common/parser/argument_error.hpp"
#include "query_test_variables.hpp"

namespace torvix {
namespace {

// Candidate lists are compared as whole vectors, so the order here is part of the expectation:
// moving a name breaks the cases that offer fields.
const std::vector<std::string> FIELD_NAMES{"teaseId", "authorId", "type",   "title", "summary", "author",      "tag",
                                           "date",    "rating",   "text",   "totm",  "status",  "authorStatus"};

// Makes the delimiter visible in the compared string: a candidate followed by one space becomes
// "and_", while one with another delimiter stays bare, as the tests expect for "(".
std::vector<std::string> texts_of(const std::vector<CandidateText>& candidates) {
    std::vector<std::string> texts;
    for (const auto& c : candidates) texts.push_back(c.text + (c.following_delimiter == " " ? "_" : ""));
    return texts;
}

// Words as offered: a trailing underscore stands for the following space.
std::vector<std::string> offered(std::vector<std::string> words, const std::vector<std::string>& parentheses = {}) {
    for (auto& w : words) w += "_";
    words.insert(words.end(), parentheses.begin(), parentheses.end());
    return words;
}

// The extra words go after the field names, so offered(with_fields({"not"}), {"("}) yields the
// fields, then "not_", then "(".
std::vector<std::string> with_fields(std::vector<std::string> extra) {
    std::vector<std::string> words = FIELD_NAMES;
    words.insert(words.end(), extra.begin(), extra.end());
    return words;
}

// The kind of each node of a chain: a condition by its comparator, an operator by its word.
std::string describe(const QueryChain& chain) {
    // Conditions are told apart by class alone. Field names and values leave no trace, so "title
    // contains a" and "title contains cat" both give "a".
    std::string text;
    for (const auto& node : chain) {
        if (!text.empty()) text += " ";
        const IQuery* q = node.get();
        if (dynamic_cast<const And*>(q)) text += "AND";
        else if (dynamic_cast<const Or*>(q)) text += "OR";
        else if (dynamic_cast<const Not*>(q)) text += "NOT";
        else if (dynamic_cast<const FieldStrContains*>(q)) text += "a";
        else if (dynamic_cast<const FieldStrListIs*>(q)) text += "b";
        else if (dynamic_cast<const FieldUnsignedFloatCompare*>(q)) text += "c";
        else text += "?";
    }
    return text;
}

class InfixQueryParserTest : public testing::Test {
protected:
    PostfixQuery convert(const std::string& query) {
        // The stream lives in the fixture rather than in a local because a test may read the token
        // roles from it after parsing. Each call replaces the stream of the call before.
        stream_ = std::make_unique<ArgTokenStream>(query, variables_);
        // Has to come before parsing: it keeps every parenthesis as a token of its own, which both
        // grouping and token numbering depend on.
        stream_->set_keep_delimiters("()");
        return InfixQueryParser().convert_to_postfix(*stream_);
    }

    query_test::QueryTestVariables variables_;
    // Constructed from variables_, so it is declared after it and destroyed before it.
    std::unique_ptr<ArgTokenStream> stream_;
};

// "and" and "or" share one precedence and group from the left, so "a or b and c" gives a b OR c
// AND, and parentheses are needed to get a b c AND OR. "not" binds tighter and covers just the
// next condition or group: "not title contains a and tag is b" gives a NOT b AND.
TEST_F(InfixQueryParserTest, ChainsFollowPrecedenceAndAssociativity) {
    const struct {
        std::string query;
        std::string chain;
    } cases[] = {
        {"title contains a or tag is b and rating >= 4", "a b OR c AND"},
        {"(title contains a or tag is b) and rating >= 4", "a b OR c AND"},
        {"title contains a or (tag is b and rating >= 4)", "a b c AND OR"},
        {"title contains a and tag is b or rating >= 4", "a b AND c OR"},
        {"not (title contains cat or tag is cat) and rating >= 4", "a b OR NOT c AND"},
        {"not title contains a and tag is b", "a NOT b AND"},
        {"((title contains a))", "a"},
        {"title contains a and not (tag is b or not rating > 1)", "a b c NOT OR NOT AND"},
    };
    for (const auto& c : cases) EXPECT_EQ(describe(convert(c.query).query_chain), c.chain) << c.query;
}

TEST_F(InfixQueryParserTest, CompleteQueryOffersTheWordsThatMayFollow) {
    EXPECT_EQ(texts_of(convert("title contains cat").list_of_candidate_text), offered({"and", "or"}));
    // The trailing space neither starts a new token nor changes the offer.
    EXPECT_EQ(texts_of(convert("title contains cat ").list_of_candidate_text), offered({"and", "or"}));
}

TEST_F(InfixQueryParserTest, RecordsTheRoleOfEveryToken) {
    (void)convert("(title contains cat) and tag is pet");
    // Parentheses take numbers too: "(" is 0, title 1, contains 2, cat 3, ")" 4, and 5, tag 6, is
    // 7, pet 8.
    const std::map<int, ArgType> expected{
        {0, ArgType::ARG_OPERATOR}, {1, ArgType::ARG_FIELD}, {2, ArgType::ARG_VERB}, {3, ArgType::ARG_TEXT},
        {4, ArgType::ARG_OPERATOR}, {5, ArgType::ARG_OPERATOR}, {6, ArgType::ARG_FIELD}, {7, ArgType::ARG_VERB},
        {8, ArgType::ARG_TEXT}};
    EXPECT_EQ(stream_->map_of_token_number_to_arg_type(), expected);
}

struct InfixErrorCase {
    std::string query;
    std::string message;
    // Empty when the input ended too early, since no token can then be blamed.
    std::optional<std::string> fault_text;
    std::vector<std::string> candidates;
};

class InfixErrorTest : public InfixQueryParserTest, public testing::WithParamInterface<InfixErrorCase> {};

TEST_P(InfixErrorTest, FailsWithMessageFaultTokenAndCandidates) {
    const auto& c = GetParam();
    try {
        (void)convert(c.query);
        // Reached only if the parser accepted the query. FAIL also returns from the test, so a
        // case that should have failed cannot pass silently.
        FAIL() << "no error for " << c.query;
    } catch (const InfixError& error) {
        EXPECT_EQ(error.message(), c.message);
        EXPECT_EQ(error.fault_token().has_value(), c.fault_text.has_value());
        // The check above does not end the test on a mismatch, so both optionals are tested before
        // they are dereferenced.
        if (error.fault_token() && c.fault_text) {
            EXPECT_EQ(error.fault_token()->text, *c.fault_text);
        }
        EXPECT_EQ(texts_of(error.list_of_candidate_text()), c.candidates);
    }
}

const std::string END = "Unexpected end of input when expecting a query";

// The candidates tell which state the parser was in at the fault. Where a query may start, the
// fields, "not" and "(" are offered; after "not", a second "not" is left out; after a complete
// condition only "and" and "or" remain, plus ")" while a group is open. Tokens split at spaces, so
// "rating>=4" is one unknown word, and in "title is THE CAT" the value ends at THE and CAT is the
// fault.
INSTANTIATE_TEST_SUITE_P(
    Cases, InfixErrorTest,
    testing::Values(
        InfixErrorCase{"", END, std::nullopt, offered(with_fields({"not"}), {"("})},
        InfixErrorCase{"title contains a and", END, std::nullopt, offered(with_fields({"not"}), {"("})},
        InfixErrorCase{"not", END, std::nullopt, offered(FIELD_NAMES, {"("})},
        InfixErrorCase{"title contains a )", "Not expecting closing parenthesis", ")", offered({"and", "or"})},
        InfixErrorCase{"(title contains a", "No matching closing parenthesis for opening parenthesis", std::nullopt,
                       offered({"and", "or"}, {")"})},
        InfixErrorCase{"title contains a title is b", "Not expecting field query", "title", offered({"and", "or"})},
        InfixErrorCase{"and title contains a", "Not expecting binary operator", "and",
                       offered(with_fields({"not"}), {"("})},
        InfixErrorCase{"not not title contains a", "Not expecting unary operator", "not", offered(FIELD_NAMES, {"("})},
        InfixErrorCase{"title contains a not", "Not expecting unary operator", "not", offered({"and", "or"})},
        InfixErrorCase{"title contains a (", "Not expecting opening parenthesis", "(", offered({"and", "or"})},
        InfixErrorCase{"()", "Not expecting closing parenthesis", ")", offered(with_fields({"not"}), {"("})},
        InfixErrorCase{"bogus", "Unknown field name or operator", "bogus", offered(with_fields({"not"}), {"("})},
        InfixErrorCase{"Title is x", "Unknown field name or operator", "Title", offered(with_fields({"not"}), {"("})},
        InfixErrorCase{"rating>=4", "Unknown field name or operator", "rating>=4",
                       offered(with_fields({"not"}), {"("})},
        InfixErrorCase{"title is THE CAT", "Unknown field name or operator", "CAT", offered({"and", "or"})}),
    [](const testing::TestParamInfo<InfixErrorCase>& info) { return "Case" + std::to_string(info.index); });

// The verbs offered belong to the field: title has is, contains and matches, text lacks "is", and
// rating has comparison signs only. An absent verb and a wrong one differ in message but give the
// same kind of list.
TEST_F(InfixQueryParserTest, MissingOrWrongVerbFailsWithTheFieldsVerbs) {
    const struct {
        std::string query;
        std::string message;
        std::vector<std::string> candidates;
    } cases[] = {
        {"title", "Insufficient parameters, expecting field verb", offered({"is", "contains", "matches"})},
        {"title has x", "Invalid field verb", offered({"is", "contains", "matches"})},
        {"rating", "Insufficient parameters, expecting field verb", offered({"=", ">", "<", ">=", "<="})},
        {"text is x", "Invalid field verb", offered({"contains", "matches"})},
    };
    for (const auto& c : cases) {
        try {
            (void)convert(c.query);
            // Records the failure without leaving the loop, so the remaining queries are still
            // checked.
            ADD_FAILURE() << c.query;
        } catch (const ArgumentError& error) {
            EXPECT_EQ(error.message(), c.message) << c.query;
            EXPECT_EQ(texts_of(error.list_of_candidate_text()), c.candidates) << c.query;
        }
    }
}

}  // namespace
}  // namespace torvix
