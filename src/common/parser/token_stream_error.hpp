#pragma once

#include <string>
#include <utility>
#include <vector>

#include "common/parser/candidate_text.hpp"
#include "common/parser/expanded_token.hpp"
#include "common/util/torvix_error.hpp"

namespace torvix {

// A lexical or variable-expansion fault in query text.
class TokenStreamError : public TorvixError {
public:
    // A fault located by a plain token (positions in the stream's own text, or in the input).
    TokenStreamError(const std::string& cause_of_fault_text, Token fault_token,
                     std::vector<CandidateText> list_of_candidate_text = {})
        : TorvixError(cause_of_fault_text),
          fault_token_{std::move(fault_token), {}, 0},
          is_expanded_(false),
          list_of_candidate_text_(std::move(list_of_candidate_text)) {}

    // A fault located by an expanded token (positions in the expanded text).
    TokenStreamError(const std::string& cause_of_fault_text, ExpandedToken fault_token,
                     std::vector<CandidateText> list_of_candidate_text = {})
        : TorvixError(cause_of_fault_text),
          fault_token_(std::move(fault_token)),
          is_expanded_(true),
          list_of_candidate_text_(std::move(list_of_candidate_text)) {}

    [[nodiscard]] std::string cause_of_fault_text() const { return what(); }
    [[nodiscard]] const Token& fault_token() const { return fault_token_; }
    // The fault token with its topmost token and depth, or null when the fault token is plain.
    [[nodiscard]] const ExpandedToken* expanded_fault_token() const { return is_expanded_ ? &fault_token_ : nullptr; }
    [[nodiscard]] const std::vector<CandidateText>& list_of_candidate_text() const { return list_of_candidate_text_; }

private:
    ExpandedToken fault_token_;
    bool is_expanded_;
    std::vector<CandidateText> list_of_candidate_text_;
};

}  // namespace torvix
