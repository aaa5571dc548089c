#pragma once

#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "common/parser/arg_token_stream.hpp"
#include "common/parser/arg_type.hpp"
#include "common/parser/argument_error.hpp"
#include "common/parser/candidate_text.hpp"
#include "common/parser/expanded_token.hpp"

namespace torvix {

// Reads one typed argument from a token.
template <typename Result>
class IArgParser {
public:
    using result_type = Result;

    virtual ~IArgParser() = default;
    // The type recorded for the tokens it consumes.
    [[nodiscard]] virtual ArgType arg_type() const = 0;
    // What it accepts, for "expecting" messages.
    [[nodiscard]] virtual std::string get_expecting_type_description() const = 0;
    // The texts it would accept, for completions (often empty).
    [[nodiscard]] virtual std::vector<CandidateText> get_list_of_candidate_text() const = 0;
    // Throws ArgumentError with the token as fault token when the token is not acceptable.
    [[nodiscard]] virtual Result parse(const ExpandedToken& token) const = 0;
};

// Pops one argument. The token is recorded with its type before it is parsed, so a malformed
// argument is still coloured by its expected role. Throws ArgumentError when the stream is
// exhausted or the token is malformed, and TokenStreamError from the stream.
template <typename Result>
Result pop(ArgTokenStream& stream, const IArgParser<Result>& parser, std::optional<ArgType> arg_type = std::nullopt) {
    const std::optional<ExpandedToken> token = stream.next_arg(arg_type.value_or(parser.arg_type()));
    if (!token) {
        throw ArgumentError("Insufficient parameters, expecting " + parser.get_expecting_type_description(), std::nullopt,
                            parser.get_list_of_candidate_text());
    }
    return parser.parse(*token);
}

// Pops and parses arguments one by one, handing each to handler(value), until the stream is
// exhausted or the handler returns false.
template <typename Result, typename Handler>
    requires std::is_invocable_r_v<bool, Handler&, Result>
void for_each(ArgTokenStream& stream, const IArgParser<Result>& parser, Handler&& handler,
              std::optional<ArgType> arg_type = std::nullopt) {
    const ArgType recorded_type = arg_type.value_or(parser.arg_type());
    while (const std::optional<ExpandedToken> token = stream.next_arg(recorded_type)) {
        if (!handler(parser.parse(*token))) return;
    }
}

}  // namespace torvix
