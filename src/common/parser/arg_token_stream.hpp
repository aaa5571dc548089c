#pragma once

#include <map>
#include <optional>
#include <vector>

#include "common/parser/arg_type.hpp"
#include "common/parser/expanding_token_stream.hpp"

namespace torvix {

// An expanding token stream that remembers the role under which each token was consumed, so
// that the query panel can colour the input even after an error.
class ArgTokenStream : public ExpandingTokenStream {
public:
    using ExpandingTokenStream::ExpandingTokenStream;

    // The next expanded token, recorded as popped with the given type; nothing when exhausted.
    std::optional<ExpandedToken> next_arg(ArgType arg_type);

    // Records a type for an already popped token (by its number), replacing the one recorded.
    void set_token_arg_type(const Token& token, ArgType arg_type);

    [[nodiscard]] const std::vector<ExpandedToken>& list_of_popped_tokens() const { return list_of_popped_tokens_; }
    [[nodiscard]] const std::map<int, ArgType>& map_of_token_number_to_arg_type() const {
        return map_of_token_number_to_arg_type_;
    }

private:
    std::vector<ExpandedToken> list_of_popped_tokens_;
    std::map<int, ArgType> map_of_token_number_to_arg_type_;
};

}  // namespace torvix
