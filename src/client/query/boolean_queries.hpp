#pragma once

#include "client/query/query.hpp"

namespace torvix {

// The boolean operator nodes. Each pops its operands (the right one first) and pushes one result.

// True when both operands are, with their field matches merged.
class And final : public IQuery {
public:
    void perform_query(MatchResultStack& stack, const Tease& tease) const override;
};

// True when either operand is; both true merges, one true passes that result on unchanged.
class Or final : public IQuery {
public:
    void perform_query(MatchResultStack& stack, const Tease& tease) const override;
};

// True, with no field matches, when the operand is false.
class Not final : public IQuery {
public:
    void perform_query(MatchResultStack& stack, const Tease& tease) const override;
};

}  // namespace torvix
