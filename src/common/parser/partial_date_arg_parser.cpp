/*
 * Hands the token's text to PartialDate::parse and turns its PartialDateError into an
 * ArgumentError that keeps the message and adds the token.
 */
#include "common/parser/partial_date_arg_parser.hpp"

namespace torvix {

PartialDate PartialDateArgParser::parse(const ExpandedToken& token) const {
    try {
        return PartialDate::parse(token.text);
    } catch (const PartialDateError& error) {
        throw ArgumentError("Invalid date or partial date, " + std::string(error.what()), token,
                            get_list_of_candidate_text());
    }
}

}  // namespace torvix
