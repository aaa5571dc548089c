/*
 * Plugs PartialDate into the argument-parser interface, with a fixed description and no candidate
 * texts to suggest.
 */
#pragma once

#include "common/parser/arg_parser.hpp"
#include "common/types/partial_date.hpp"

namespace torvix {

// A year, a month or a day: "2021", "2021-2", "2021-02-28".
class PartialDateArgParser : public IArgParser<PartialDate> {
public:
    [[nodiscard]] ArgType arg_type() const override { return ArgType::ARG_DATE; }
    [[nodiscard]] std::string get_expecting_type_description() const override { return "date or partial date"; }
    [[nodiscard]] std::vector<CandidateText> get_list_of_candidate_text() const override { return {}; }
    [[nodiscard]] PartialDate parse(const ExpandedToken& token) const override;
};

// One object for the whole program, since it is inline; the parser holds no data of its own.
inline const PartialDateArgParser PARTIAL_DATE;

}  // namespace torvix
