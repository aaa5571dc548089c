/*
 * Parses a query without running it and gathers what a user needs to see about it: status,
 * expected words, expansion, fault position and token roles. check_query reads the query through
 * one token stream, turns each kind of parse error into text and a span, and then asks the same
 * stream for the expansion and roles, which are thus available for faulty queries too. Spans refer
 * to the query as typed, even where the fault lies inside a variable.
 */
#include "tools/cli/query_check.hpp"

#include <algorithm>

#include "client/query/infix_error.hpp"
#include "client/query/infix_query_parser.hpp"
#include "common/parser/argument_error.hpp"
#include "common/parser/token_stream_error.hpp"
#include "common/util/utf8.hpp"

namespace torvix::cli {

namespace {

// Widens an empty span so that there is something to underline: {5, 5} becomes {5, 6}, while {2,
// 4} is left alone. The result may therefore end one past the input.
StartEnd at_least_one_wide(StartEnd span) {
    if (span.end <= span.start) span.end = span.start + 1;
    return span;
}

// Where a fault lies in the user's input: its topmost token, or the end of the input.
StartEnd input_span_of(const std::optional<ExpandedToken>& fault_token, int input_length) {
    // No token means that the input ran out, so for a query of 5 code points the fault is {5, 6},
    // just behind the last character.
    if (!fault_token) return at_least_one_wide({input_length, input_length});
    return at_least_one_wide(fault_token->topmost_token.inner_indices);
}

}  // namespace

// Sorts its own copy, so the caller's order is untouched. Comparing UTF-8 strings byte by byte
// gives code-point order. Duplicates are kept, and an empty list gives an empty string.
std::string candidate_display_text(std::vector<CandidateText> list_of_candidate_text) {
    std::sort(list_of_candidate_text.begin(), list_of_candidate_text.end(),
              [](const CandidateText& a, const CandidateText& b) { return a.text < b.text; });
    std::string text;
    for (std::size_t i = 0; i < list_of_candidate_text.size(); ++i) {
        if (i > 0) text += ", ";
        text += list_of_candidate_text[i].text + list_of_candidate_text[i].following_delimiter;
    }
    return text;
}

QueryCheck check_query(const std::string& query, const IUserVariables& user_variables) {
    QueryCheck check;
    // Counted in code points, the unit of the spans, since a byte count would put the end too far
    // right after any non-ASCII character.
    const int input_length = static_cast<int>(code_point_count(query));
    ArgTokenStream stream(query, user_variables);
    stream.set_keep_delimiters("()");
    try {
        PostfixQuery postfix_query = InfixQueryParser().convert_to_postfix(stream);
        check.status_text = "Okay";
        // Read before the move below, which would otherwise leave no candidates to list.
        check.expected_text = candidate_display_text(postfix_query.list_of_candidate_text);
        check.postfix_query = std::move(postfix_query);
    } catch (const TokenStreamError& error) {
        check.status_text = "Token Error: " + error.cause_of_fault_text();
        check.expected_text = candidate_display_text(error.list_of_candidate_text());
        const ExpandedToken* expanded = error.expanded_fault_token();
        // The topmost token is the one in the typed query, so a fault within a variable marks the
        // variable's place. Without an expanded token, the faulty token's own position is used.
        check.fault_span = at_least_one_wide(expanded != nullptr ? expanded->topmost_token.inner_indices
                                                                 : error.fault_token().inner_indices);
    } catch (const ArgumentError& error) {
        check.status_text = std::string{"Argument Error: "} + error.what();
        check.expected_text = candidate_display_text(error.list_of_candidate_text());
        check.fault_span = input_span_of(error.fault_token(), input_length);
    } catch (const InfixError& error) {
        check.status_text = "Infix Error: " + error.message();
        check.expected_text = candidate_display_text(error.list_of_candidate_text());
        check.fault_span = input_span_of(error.fault_token(), input_length);
    }
    // Reached after success and failure alike. The part the parser has read is followed by
    // whatever it left, so text behind a fault is not lost.
    check.expansion_text = stream.get_expanded_raw_text() + stream.get_remaining_raw_text();
    for (const ExpandedToken& token : stream.list_of_popped_tokens()) {
        // Tokens that came out of a variable have no place of their own in the typed query and are
        // left out.
        if (token.variable_depth != 0) continue;
        const auto& roles = stream.map_of_token_number_to_arg_type();
        const auto role = roles.find(token.topmost_token.token_number);
        // A token for which the parser recorded no role is skipped, so the list can be shorter
        // than the list of tokens.
        if (role != roles.end())
            check.list_of_token_roles.emplace_back(token.topmost_token.inner_indices, role->second);
    }
    return check;
}

}  // namespace torvix::cli
