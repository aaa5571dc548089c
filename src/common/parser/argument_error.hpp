/*
 * Carries a failed argument to whoever catches it, together with the words that would have been
 * accepted there.
 */
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/parser/candidate_text.hpp"
#include "common/parser/expanded_token.hpp"
#include "common/util/torvix_error.hpp"

namespace torvix {

// An argument that is missing (no fault token) or malformed (the offending token).
class ArgumentError : public TorvixError {
public:
    // The token and candidates are held by value, so the error stays complete after the parser and
    // stream that led to it are gone.
    ArgumentError(const std::string& message, std::optional<ExpandedToken> fault_token,
                  std::vector<CandidateText> list_of_candidate_text = {})
        : TorvixError(message),
          fault_token_(std::move(fault_token)),
          list_of_candidate_text_(std::move(list_of_candidate_text)) {}

    [[nodiscard]] std::string message() const { return what(); }
    // This and the next accessor return references into the error, valid only while it lives;
    // message() returns a copy.
    [[nodiscard]] const std::optional<ExpandedToken>& fault_token() const { return fault_token_; }
    [[nodiscard]] const std::vector<CandidateText>& list_of_candidate_text() const { return list_of_candidate_text_; }

private:
    std::optional<ExpandedToken> fault_token_;
    std::vector<CandidateText> list_of_candidate_text_;
};

}  // namespace torvix
