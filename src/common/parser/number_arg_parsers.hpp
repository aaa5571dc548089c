#pragma once

#include <cstdint>

#include "common/parser/arg_parser.hpp"

namespace torvix {

// A whole number that is not negative ("1_000", " 7 ", "+3", "-0").
class UnsignedIntArgParser : public IArgParser<std::int64_t> {
public:
    [[nodiscard]] ArgType arg_type() const override { return ArgType::ARG_INT; }
    [[nodiscard]] std::string get_expecting_type_description() const override { return "unsigned integer value"; }
    [[nodiscard]] std::vector<CandidateText> get_list_of_candidate_text() const override { return {}; }
    [[nodiscard]] std::int64_t parse(const ExpandedToken& token) const override;
};

// A number that is not negative: integer, decimal fraction, exponent form, inf or nan.
class UnsignedFloatArgParser : public IArgParser<double> {
public:
    [[nodiscard]] ArgType arg_type() const override { return ArgType::ARG_FLOAT; }
    [[nodiscard]] std::string get_expecting_type_description() const override {
        return "unsigned integer or decimal value";
    }
    [[nodiscard]] std::vector<CandidateText> get_list_of_candidate_text() const override { return {}; }
    [[nodiscard]] double parse(const ExpandedToken& token) const override;
};

inline const UnsignedIntArgParser UINT;
inline const UnsignedFloatArgParser UFLOAT;

}  // namespace torvix
