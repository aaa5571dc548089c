/*
 * Reads a token's text with the shared number parsing, then rejects values below zero. Unreadable
 * and negative text end in the same ArgumentError.
 */
#include "common/parser/number_arg_parsers.hpp"

#include "common/types/number_parsing.hpp"

namespace torvix {

namespace {

// Marked noreturn because both callers dereference the optional right after the check; returning
// from here would let them read an empty one.
template <typename Result>
[[noreturn]] void fail_as_malformed(const IArgParser<Result>& parser, const ExpandedToken& token) {
    throw ArgumentError("Invalid value, expecting " + parser.get_expecting_type_description(), token,
                        parser.get_list_of_candidate_text());
}

}  // namespace

std::int64_t UnsignedIntArgParser::parse(const ExpandedToken& token) const {
    const auto value = try_parse_integer_text(token.text);
    if (!value || *value < 0) fail_as_malformed(*this, token);
    return *value;
}

double UnsignedFloatArgParser::parse(const ExpandedToken& token) const {
    const auto value = try_parse_number_text(token.text);
    // NaN is not below zero, so it passes, as does -0.
    if (!value || *value < 0) fail_as_malformed(*this, token);
    return *value;
}

}  // namespace torvix
