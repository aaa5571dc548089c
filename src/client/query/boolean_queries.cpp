/*
 * Evaluates the boolean operators over a stack, as a postfix expression needs: the operands were
 * pushed earlier, and an operator replaces them with one result. Each operator has two forms:
 * perform_query carries the field matches along, while perform_test works on bare truth values and
 * so merges nothing. The two maps turn an operator word into a function that makes the node.
 */
#include "client/query/boolean_queries.hpp"

#include <memory>

#include "client/query/field_match_merge.hpp"
#include "client/query/postfix_error.hpp"

namespace torvix {

namespace {

template <typename Operator>
std::shared_ptr<const IQuery> make_operator() {
    return std::make_shared<Operator>();
}

template <typename Entries>
InsertionOrderedMap<std::string, OperatorQueryFactory> make_operator_map(Entries entries) {
    InsertionOrderedMap<std::string, OperatorQueryFactory> map;
    for (const auto& [word, factory] : entries) map.set(word, factory);
    return map;
}

// The casts are unchecked, so callers must have seen is_match() hold for both results first.
std::unique_ptr<IMatchResult> merged_result(const IMatchResult& left, const IMatchResult& right) {
    return std::make_unique<TrueMatchResult>(
        merge_field_matches(static_cast<const TrueMatchResult&>(left).list_of_field_matches(),
                            static_cast<const TrueMatchResult&>(right).list_of_field_matches()));
}

}  // namespace

const InsertionOrderedMap<std::string, OperatorQueryFactory> MAP_OF_BINARY_OPERATORS_TO_QUERY_CLASS =
    make_operator_map(std::initializer_list<std::pair<const char*, OperatorQueryFactory>>{{"and", make_operator<And>},
                                                                                          {"or", make_operator<Or>}});
const InsertionOrderedMap<std::string, OperatorQueryFactory> MAP_OF_UNARY_OPERATORS_TO_QUERY_CLASS =
    make_operator_map(std::initializer_list<std::pair<const char*, OperatorQueryFactory>>{{"not", make_operator<Not>}});

void And::perform_query(MatchResultStack& stack, const Tease&) const {
    if (stack.size() < 2) throw PostfixError("Bad expression: AND requires at least two match results on the stack");
    const auto right = stack.pop();
    const auto left = stack.pop();
    if (left->is_match() && right->is_match()) {
        stack.push(merged_result(*left, *right));
    } else {
        // One false side also discards the field matches of the other, so a failed AND reports
        // none.
        stack.push(std::make_unique<FalseMatchResult>());
    }
}

void And::perform_test(TruthStack& stack, const Tease&) const {
    // Both values are popped before they are combined: with the pops written inside &&, a false
    // first value would skip the second pop and leave an operand on the stack.
    const bool right = stack.pop();
    const bool left = stack.pop();
    stack.push(left && right);
}

void Or::perform_query(MatchResultStack& stack, const Tease&) const {
    if (stack.size() < 2) throw PostfixError("Bad expression: OR requires at least two match results on the stack");
    auto right = stack.pop();
    auto left = stack.pop();
    if (left->is_match() && right->is_match()) {
        stack.push(merged_result(*left, *right));
    } else if (left->is_match()) {
        // The result object itself is moved back, so its field matches need no copy.
        stack.push(std::move(left));
    } else if (right->is_match()) {
        stack.push(std::move(right));
    } else {
        stack.push(std::make_unique<FalseMatchResult>());
    }
}

void Or::perform_test(TruthStack& stack, const Tease&) const {
    // Popped apart from the || for the same reason as in And: a true first value would skip the
    // second pop.
    const bool right = stack.pop();
    const bool left = stack.pop();
    stack.push(left || right);
}

void Not::perform_query(MatchResultStack& stack, const Tease&) const {
    if (stack.empty()) throw PostfixError("Bad expression: NOT requires at least one match result on the stack");
    const auto operand = stack.pop();
    if (operand->is_match()) {
        stack.push(std::make_unique<FalseMatchResult>());
    } else {
        // A false operand has no matches to pass on. Applying NOT twice to a match therefore gives
        // true again, but without the field matches it had.
        stack.push(std::make_unique<TrueMatchResult>());
    }
}

void Not::perform_test(TruthStack& stack, const Tease&) const { stack.push(!stack.pop()); }

}  // namespace torvix
