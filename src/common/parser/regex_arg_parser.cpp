/*
 * Compiles the token's text with the parser's flags and turns a RegexError into an ArgumentError
 * that also carries the token.
 */
#include "common/parser/regex_arg_parser.hpp"

namespace torvix {

std::shared_ptr<const CompiledRegex> Regex::parse(const ExpandedToken& token) const {
    try {
        return std::make_shared<const CompiledRegex>(token.text, flags_);
    } catch (const RegexError& error) {
        throw ArgumentError("Invalid regular expression, " + std::string(error.what()), token,
                            get_list_of_candidate_text());
    }
}

}  // namespace torvix
