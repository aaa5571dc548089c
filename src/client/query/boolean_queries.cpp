#include "client/query/boolean_queries.hpp"

#include <memory>

#include "client/query/field_match_merge.hpp"
#include "client/query/postfix_error.hpp"

namespace torvix {

namespace {

std::unique_ptr<IMatchResult> merged_result(const IMatchResult& left, const IMatchResult& right) {
    return std::make_unique<TrueMatchResult>(
        merge_field_matches(static_cast<const TrueMatchResult&>(left).list_of_field_matches(),
                            static_cast<const TrueMatchResult&>(right).list_of_field_matches()));
}

}  // namespace

void And::perform_query(MatchResultStack& stack, const Tease&) const {
    if (stack.size() < 2) throw PostfixError("Bad expression: AND requires at least two match results on the stack");
    const auto right = stack.pop();
    const auto left = stack.pop();
    if (left->is_match() && right->is_match()) {
        stack.push(merged_result(*left, *right));
    } else {
        stack.push(std::make_unique<FalseMatchResult>());
    }
}

void Or::perform_query(MatchResultStack& stack, const Tease&) const {
    if (stack.size() < 2) throw PostfixError("Bad expression: OR requires at least two match results on the stack");
    auto right = stack.pop();
    auto left = stack.pop();
    if (left->is_match() && right->is_match()) {
        stack.push(merged_result(*left, *right));
    } else if (left->is_match()) {
        stack.push(std::move(left));
    } else if (right->is_match()) {
        stack.push(std::move(right));
    } else {
        stack.push(std::make_unique<FalseMatchResult>());
    }
}

void Not::perform_query(MatchResultStack& stack, const Tease&) const {
    if (stack.empty()) throw PostfixError("Bad expression: NOT requires at least one match result on the stack");
    const auto operand = stack.pop();
    if (operand->is_match()) {
        stack.push(std::make_unique<FalseMatchResult>());
    } else {
        stack.push(std::make_unique<TrueMatchResult>());
    }
}

}  // namespace torvix
