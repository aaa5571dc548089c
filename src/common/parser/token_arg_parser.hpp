#pragma once

#include "common/parser/arg_parser.hpp"

namespace torvix {

// Accepts any token and returns it unchanged; the infix parser reads every token with it.
class TokenArgParser : public IArgParser<ExpandedToken> {
public:
    [[nodiscard]] ArgType arg_type() const override { return ArgType::ARG_UNKNOWN; }
    [[nodiscard]] std::string get_expecting_type_description() const override { return "token"; }
    [[nodiscard]] std::vector<CandidateText> get_list_of_candidate_text() const override { return {}; }
    [[nodiscard]] ExpandedToken parse(const ExpandedToken& token) const override { return token; }
};

inline const TokenArgParser TOKEN;

}  // namespace torvix
