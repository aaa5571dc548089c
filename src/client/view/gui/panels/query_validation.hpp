#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/query/infix_query_parser.hpp"
#include "client/query/postfix_query.hpp"
#include "client/query/postfix_query_result.hpp"
#include "common/parser/arg_type.hpp"
#include "common/parser/candidate_text.hpp"
#include "common/parser/expanded_token.hpp"
#include "common/parser/start_end.hpp"
#include "common/variables/user_variables.hpp"

namespace torvix {

// A span of code points to colour as a token of the given role.
struct ArgTypeSpan {
    StartEnd span;
    ArgType arg_type = ArgType::ARG_UNKNOWN;

    friend bool operator==(const ArgTypeSpan&, const ArgTypeSpan&) = default;
};

// What the query panel shows for one input, worked out without running the query.
struct QueryValidation {
    // "Okay" or the kind of fault and its message.
    std::string status_text;
    // The words that may come next (after the whole input, or at the fault).
    std::vector<CandidateText> list_of_expected;
    // Present only when the input is a complete query.
    std::optional<PostfixQuery> postfix_query;

    // Token colours and the fault in the user's input (code points of the input).
    std::vector<ArgTypeSpan> entry_type_spans;
    std::optional<StartEnd> entry_error_span;

    // The input with every variable expanded, then whatever was not read.
    std::string expansion_text;
    // Token colours and the fault in the expansion text (code points of that text).
    std::vector<ArgTypeSpan> expansion_type_spans;
    std::optional<StartEnd> expansion_error_span;

    // Every token the parser took, for marking the token under the caret later.
    std::vector<ExpandedToken> list_of_popped_tokens;
};

// Tokenises, expands and parses the input. Query errors end up in the result, never thrown.
[[nodiscard]] QueryValidation validate_query(const std::string& text, const IUserVariables& user_variables,
                                             const IInfixQueryParser& infix_query_parser);

// Whether tokens of this role are coloured at all.
[[nodiscard]] bool is_coloured_arg_type(ArgType arg_type);

// The part of the expansion text that belongs to the input token under the caret: from the first
// token whose input token holds the caret (both ends included) to the first later token whose
// input token starts after the caret, or to the end of the text.
[[nodiscard]] std::optional<StartEnd> caret_token_span(const std::vector<ExpandedToken>& list_of_popped_tokens,
                                                       int caret_index, int expansion_length);

// Candidates sorted by text in code-point order, each followed by its delimiter, joined by ", ".
[[nodiscard]] std::string candidate_display_text(std::vector<CandidateText> list_of_candidates);

// What Tab inserts: the common prefix of the untyped rest of every suggestion (with its delimiter).
[[nodiscard]] std::string completion_text(const std::vector<CandidateText>& list_of_suggestions,
                                          int suggestion_starting_index);

// The status line for an edit refused because the query would have had that many bytes.
[[nodiscard]] std::string too_long_status_text(std::size_t bytes, std::size_t max_bytes);

// The detail of the warning shown when a run stopped at the match limit.
[[nodiscard]] std::string limit_reached_detail(const PostfixQueryResult& result);
[[nodiscard]] std::string limit_reached_headline(const PostfixQueryResult& result);

}  // namespace torvix
