#pragma once

#include <chrono>

#include "common/types/partial_date.hpp"

namespace torvix {

// How a field value is compared with the argument of "=", ">", "<", ">=" and "<=".
enum class Comparison { EQUAL, GREATER, LESS, GREATER_OR_EQUAL, LESS_OR_EQUAL };

// field <comparison> argument, for numbers.
template <typename Number>
[[nodiscard]] constexpr bool compare_numbers(Comparison comparison, Number field_value, Number argument) {
    switch (comparison) {
        case Comparison::EQUAL: return field_value == argument;
        case Comparison::GREATER: return field_value > argument;
        case Comparison::LESS: return field_value < argument;
        case Comparison::GREATER_OR_EQUAL: return field_value >= argument;
        case Comparison::LESS_OR_EQUAL: return field_value <= argument;
    }
    return false;
}

// date <comparison> the period a partial date names: within it, after its end, before its start,
// from its start, up to its end.
[[nodiscard]] inline bool compare_date(Comparison comparison, std::chrono::year_month_day date,
                                       const PartialDate& argument) {
    switch (comparison) {
        case Comparison::EQUAL: return argument.is_eq(date);
        case Comparison::GREATER: return argument.is_gt(date);
        case Comparison::LESS: return argument.is_lt(date);
        case Comparison::GREATER_OR_EQUAL: return argument.is_ge(date);
        case Comparison::LESS_OR_EQUAL: return argument.is_le(date);
    }
    return false;
}

}  // namespace torvix
