#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "client/query/infix_query_parser.hpp"
#include "common/parser/candidate_text.hpp"
#include "common/variables/user_variables.hpp"

namespace torvix {

// Works out the words that could complete the word at the caret, by running the ordinary parser
// over the input before the caret with the word being typed held back, and filtering what the
// parser would accept there by the characters typed so far. No grammar lives here: every word
// comes from the candidate lists of the parser, the argument parsers and the variable store.
class QueryInputSuggester {
public:
    // Both are borrowed and must outlive the suggester.
    QueryInputSuggester(const IUserVariables& user_variables, const IInfixQueryParser& infix_query_parser)
        : user_variables_(user_variables), infix_query_parser_(infix_query_parser) {}

    // Recomputes the suggestions for the input with the caret at the given code-point offset.
    void update(std::string_view text, int caret_index);

    [[nodiscard]] const std::vector<CandidateText>& list_of_suggestions() const { return list_of_suggestions_; }
    // How many characters of each suggestion the user has typed already.
    [[nodiscard]] int suggestion_starting_index() const { return suggestion_starting_index_; }

private:
    // The candidates that begin with the typed text, or, for a text beginning with "$", the
    // variable references that do.
    void suggest_matching(const std::string& typed_text, const std::vector<CandidateText>& candidates);

    const IUserVariables& user_variables_;
    const IInfixQueryParser& infix_query_parser_;
    std::vector<CandidateText> list_of_suggestions_;
    int suggestion_starting_index_ = 0;
};

}  // namespace torvix
