#pragma once

#include "client/query/postfix_query.hpp"
#include "common/parser/arg_token_stream.hpp"

namespace torvix {

class IInfixQueryParser {
public:
    virtual ~IInfixQueryParser() = default;
    // Reads every token of the stream and returns the postfix chain with the words that may
    // follow. Throws TokenStreamError, ArgumentError or InfixError; the stream keeps the popped
    // tokens and their argument types either way, for colouring.
    [[nodiscard]] virtual PostfixQuery convert_to_postfix(ArgTokenStream& stream) const = 0;
};

// Converts infix queries to postfix in one pass with an operator stack, building each condition
// as soon as its field name is met. "and" and "or" share one precedence and associate to the
// left; "not" applies to the condition or parenthesised group that follows it. Keeps no state
// between calls.
class InfixQueryParser final : public IInfixQueryParser {
public:
    [[nodiscard]] PostfixQuery convert_to_postfix(ArgTokenStream& stream) const override;
};

}  // namespace torvix
