/*
 * Returns a token's text as the argument value and rejects nothing, not even empty text; the
 * description only tells what is expected.
 */
#pragma once

#include <string>
#include <utility>

#include "common/parser/arg_parser.hpp"

namespace torvix {

// Accepts any token as plain text.
class Text : public IArgParser<std::string> {
public:
    // Explicit, so that a std::string isn't silently converted into a parser.
    explicit Text(std::string description) : description_(std::move(description)) {}

    [[nodiscard]] ArgType arg_type() const override { return ArgType::ARG_TEXT; }
    [[nodiscard]] std::string get_expecting_type_description() const override { return description_; }
    [[nodiscard]] std::vector<CandidateText> get_list_of_candidate_text() const override { return {}; }
    [[nodiscard]] std::string parse(const ExpandedToken& token) const override { return token.text; }

private:
    std::string description_;
};

}  // namespace torvix
