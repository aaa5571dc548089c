/*
 * Evaluates conditions that compare one numeric or date property of a tease with a fixed argument.
 * In each of the three classes holds() reads the property value and compares it. perform_test
 * pushes that bare truth value, while perform_query passes it to push_whole_field_result, so both
 * paths share one decision.
 */
#include "client/query/field_value_compare.hpp"

#include <variant>

namespace torvix {

// Either path pushes exactly one result, so a condition adds a single entry to the stack whether
// or not it holds.
void push_whole_field_result(MatchResultStack& stack, bool holds, TeaseProperty tease_property) {
    if (!holds) {
        stack.push(std::make_unique<FalseMatchResult>());
        return;
    }
    stack.push(std::make_unique<TrueMatchResult>(ListOfFieldMatches{
        std::make_shared<FieldItemMatch>(tease_property, std::vector<Indices>{Indices::whole_match()})}));
}

bool FieldUnsignedIntCompare::holds(const Tease& tease) const {
    // std::get throws std::bad_variant_access when the property yields another type, as nothing is
    // converted: the condition must be built with a property whose value is std::int64_t.
    const auto value = std::get<std::int64_t>(get_value_of_tease_property(tease_property_, tease));
    return compare_numbers(comparison_, value, argument_);
}

void FieldUnsignedIntCompare::perform_query(MatchResultStack& stack, const Tease& tease) const {
    push_whole_field_result(stack, holds(tease), tease_property_);
}

void FieldUnsignedIntCompare::perform_test(TruthStack& stack, const Tease& tease) const { stack.push(holds(tease)); }

bool FieldUnsignedFloatCompare::holds(const Tease& tease) const {
    const auto value = std::get<double>(get_value_of_tease_property(tease_property_, tease));
    return compare_numbers(comparison_, value, argument_);
}

void FieldUnsignedFloatCompare::perform_query(MatchResultStack& stack, const Tease& tease) const {
    push_whole_field_result(stack, holds(tease), tease_property_);
}

void FieldUnsignedFloatCompare::perform_test(TruthStack& stack, const Tease& tease) const { stack.push(holds(tease)); }

bool FieldDateCompare::holds(const Tease& tease) const {
    const auto value = std::get<std::chrono::year_month_day>(get_value_of_tease_property(tease_property_, tease));
    return compare_date(comparison_, value, argument_);
}

void FieldDateCompare::perform_query(MatchResultStack& stack, const Tease& tease) const {
    push_whole_field_result(stack, holds(tease), tease_property_);
}

void FieldDateCompare::perform_test(TruthStack& stack, const Tease& tease) const { stack.push(holds(tease)); }

}  // namespace torvix
