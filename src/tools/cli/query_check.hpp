#pragma once

#include <optional>
#include <string>
#include <vector>

#include "client/query/postfix_query.hpp"
#include "common/parser/arg_token_stream.hpp"
#include "common/parser/start_end.hpp"
#include "common/variables/user_variables.hpp"

namespace torvix::cli {

// The outcome of reading a query without running it, as the query panel shows it.
struct QueryCheck {
    // "Okay" or the error kind and message ("Infix Error: ...").
    std::string status_text;
    // Present when the query is valid.
    std::optional<PostfixQuery> postfix_query;
    // The words expected next, sorted, each with its delimiter, joined by ", ".
    std::string expected_text;
    // The query with every variable expanded.
    std::string expansion_text;
    // The fault's span in the query (code points, at least one wide); absent when valid.
    std::optional<StartEnd> fault_span;
    // Spans of the query's own tokens (not those of variables) with their roles.
    std::vector<std::pair<StartEnd, ArgType>> list_of_token_roles;
};

[[nodiscard]] QueryCheck check_query(const std::string& query, const IUserVariables& user_variables);

// Candidates in code-point order, each followed by its delimiter, joined by ", ".
[[nodiscard]] std::string candidate_display_text(std::vector<CandidateText> list_of_candidate_text);

}  // namespace torvix::cli
