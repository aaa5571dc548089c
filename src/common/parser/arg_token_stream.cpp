/*
 * Wraps next() to keep each token and store its role under its token number; tokens taken by
 * calling next() directly leave no record.
 */
#include "common/parser/arg_token_stream.hpp"

namespace torvix {

std::optional<ExpandedToken> ArgTokenStream::next_arg(ArgType arg_type) {
    std::optional<ExpandedToken> token = next();
    if (token) {
        list_of_popped_tokens_.push_back(*token);
        map_of_token_number_to_arg_type_[token->token_number] = arg_type;
    }
    return token;
}

void ArgTokenStream::set_token_arg_type(const Token& token, ArgType arg_type) {
    map_of_token_number_to_arg_type_[token.token_number] = arg_type;
}

}  // namespace torvix
