/*
 * Evaluates "is", "contains" and "matches" on single-valued text fields. "is" compares with the
 * lower-cased fields held by the resources, while the other two read the original value and borrow
 * scratch storage from the stack's resources. Query mode pushes at most one item match, which
 * carries all the spans; test mode pushes a bool.
 */
#include "client/query/field_text_compare.hpp"

#include <stdexcept>
#include <variant>

#include "client/query/regex_search.hpp"
#include "common/util/utf8.hpp"

namespace torvix {

// The view does not own its text and is valid only while the resources keep those fields
// unchanged. A further text property needs its own case here, or it ends in the logic_error.
std::string_view lower_cased_text_of(QueryResources& resources, TeaseProperty tease_property, const Tease& tease) {
    const LowerCasedFields& fields = resources.lower_cased_fields(tease);
    switch (tease_property) {
        case TeaseProperty::TITLE: return fields.title;
        case TeaseProperty::SUMMARY: return fields.summary;
        case TeaseProperty::AUTHOR_NAME: return fields.author_name;
        case TeaseProperty::THUMBNAIL: return fields.thumbnail;
        default: throw std::logic_error("not a text property");
    }
}

namespace {

// Three hits in a title make one record with three spans, not three records. The spans are ignored
// when the condition does not hold.
void push_item_result(MatchResultStack& stack, bool holds, TeaseProperty tease_property, std::vector<Indices> spans) {
    if (!holds) {
        stack.push(std::make_unique<FalseMatchResult>());
        return;
    }
    stack.push(std::make_unique<TrueMatchResult>(
        ListOfFieldMatches{std::make_shared<FieldItemMatch>(tease_property, std::move(spans))}));
}

}  // namespace

void FieldStrIs::perform_query(MatchResultStack& stack, const Tease& tease) const {
    const std::string_view value = lower_cased_text_of(stack.resources(), tease_property_, tease);
    const bool holds = value == lower_cased_argument_;
    // The span runs over the whole value in code points, so a title of five characters gives {0,
    // 5} whatever its length in bytes.
    push_item_result(stack, holds, tease_property_,
                     holds ? std::vector<Indices>{{0, static_cast<int>(code_point_count(value))}} : std::vector<Indices>{});
}

void FieldStrIs::perform_test(TruthStack& stack, const Tease& tease) const {
    stack.push(lower_cased_text_of(stack.resources(), tease_property_, tease) == lower_cased_argument_);
}

void FieldStrContains::perform_query(MatchResultStack& stack, const Tease& tease) const {
    // True for every tease, even if the field is empty, unlike the list version, which needs at
    // least one element. No field match is recorded because there is nothing to mark.
    if (searcher_.needle().empty()) {
        stack.push(std::make_unique<TrueMatchResult>());
        return;
    }
    // std::get throws bad_variant_access if the property does not hold a text, so the condition
    // must be built with a text property.
    const auto value = std::get<std::string_view>(get_value_of_tease_property(tease_property_, tease));
    std::vector<Indices> spans;
    const bool holds = searcher_.find_all_ignoring_case(value, spans, stack.resources().lower_case_buffer());
    push_item_result(stack, holds, tease_property_, std::move(spans));
}

void FieldStrContains::perform_test(TruthStack& stack, const Tease& tease) const {
    if (searcher_.needle().empty()) {
        stack.push(true);
        return;
    }
    const auto value = std::get<std::string_view>(get_value_of_tease_property(tease_property_, tease));
    stack.push(searcher_.occurs_ignoring_case(value, stack.resources().lower_case_buffer()));
}

void FieldStrMatches::perform_query(MatchResultStack& stack, const Tease& tease) const {
    const auto value = std::get<std::string_view>(get_value_of_tease_property(tease_property_, tease));
    std::vector<Indices> spans;
    // The regex sees the value in its original case, and the spans refer to that same text.
    const bool holds = find_all_regex_matches(*regex_, value, stack.resources().match_data(), spans);
    push_item_result(stack, holds, tease_property_, std::move(spans));
}

void FieldStrMatches::perform_test(TruthStack& stack, const Tease& tease) const {
    const auto value = std::get<std::string_view>(get_value_of_tease_property(tease_property_, tease));
    stack.push(has_regex_match(*regex_, value, stack.resources().match_data()));
}

}  // namespace torvix
