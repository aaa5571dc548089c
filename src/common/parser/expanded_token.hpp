#pragma once

#include "common/parser/token.hpp"

namespace torvix {

// A token returned by the expanding stream: its number and spans refer to the expanded text.
struct ExpandedToken : Token {
    // The token of the user's input it came from (itself, or the variable reference whose
    // expansion produced it); its spans are positions in the input.
    Token topmost_token;
    // 0 for a token of the input, 1 for a token of a referenced value, and so on.
    int variable_depth = 0;

    friend bool operator==(const ExpandedToken&, const ExpandedToken&) = default;
};

}  // namespace torvix
