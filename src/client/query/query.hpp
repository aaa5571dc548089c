#pragma once

#include "client/database/tease.hpp"
#include "client/query/match_result_stack.hpp"

namespace torvix {

// A node of a postfix query chain: a condition pushes one result for the tease; an operator pops
// its operands and pushes one result. Nodes keep only what was prepared when they were built, so
// one chain may evaluate different teases on several threads at once.
class IQuery {
public:
    virtual ~IQuery() = default;
    virtual void perform_query(MatchResultStack& stack, const Tease& tease) const = 0;
};

}  // namespace torvix
