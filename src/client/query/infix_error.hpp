#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/parser/candidate_text.hpp"
#include "common/parser/expanded_token.hpp"
#include "common/util/torvix_error.hpp"

namespace torvix {

// A query whose fields, operators and parentheses do not fit together. The fault token is
// absent when the fault is at the end of the input.
class InfixError : public TorvixError {
public:
    InfixError(const std::string& message, std::optional<ExpandedToken> fault_token,
               std::vector<CandidateText> list_of_candidate_text)
        : TorvixError(message),
          fault_token_(std::move(fault_token)),
          list_of_candidate_text_(std::move(list_of_candidate_text)) {}

    [[nodiscard]] std::string message() const { return what(); }
    [[nodiscard]] const std::optional<ExpandedToken>& fault_token() const { return fault_token_; }
    [[nodiscard]] const std::vector<CandidateText>& list_of_candidate_text() const { return list_of_candidate_text_; }

private:
    std::optional<ExpandedToken> fault_token_;
    std::vector<CandidateText> list_of_candidate_text_;
};

}  // namespace torvix
