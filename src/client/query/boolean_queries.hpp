#pragma once

#include <memory>
#include <string>

#include "client/query/query.hpp"
#include "common/util/insertion_ordered_map.hpp"

namespace torvix {

// The boolean operator nodes. Each pops its operands (the right one first) and pushes one result.

// True when both operands are, with their field matches merged.
class And final : public IQuery {
public:
    void perform_query(MatchResultStack& stack, const Tease& tease) const override;
    [[nodiscard]] bool has_test() const override { return true; }
    void perform_test(TruthStack& stack, const Tease& tease) const override;
};

// True when either operand is; both true merges, one true passes that result on unchanged.
class Or final : public IQuery {
public:
    void perform_query(MatchResultStack& stack, const Tease& tease) const override;
    [[nodiscard]] bool has_test() const override { return true; }
    void perform_test(TruthStack& stack, const Tease& tease) const override;
};

// True, with no field matches, when the operand is false.
class Not final : public IQuery {
public:
    void perform_query(MatchResultStack& stack, const Tease& tease) const override;
    [[nodiscard]] bool has_test() const override { return true; }
    void perform_test(TruthStack& stack, const Tease& tease) const override;
};

using OperatorQueryFactory = std::shared_ptr<const IQuery> (*)();

// The operator words, matched exactly in lower case: "and" and "or", and "not".
extern const InsertionOrderedMap<std::string, OperatorQueryFactory> MAP_OF_BINARY_OPERATORS_TO_QUERY_CLASS;
extern const InsertionOrderedMap<std::string, OperatorQueryFactory> MAP_OF_UNARY_OPERATORS_TO_QUERY_CLASS;

}  // namespace torvix
