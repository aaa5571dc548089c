#pragma once

#include <stdexcept>

#include "client/database/tease.hpp"
#include "client/query/match_result_stack.hpp"
#include "client/query/truth_stack.hpp"

namespace torvix {

// A node of a postfix query chain: a condition pushes one result for the tease; an operator pops
// its operands and pushes one result. Nodes keep only what was prepared when they were built, so
// one chain may evaluate different teases on several threads at once.
class IQuery {
public:
    virtual ~IQuery() = default;
    virtual void perform_query(MatchResultStack& stack, const Tease& tease) const = 0;

    // Whether the node offers perform_test. Conditions on page texts do not, so that the pages of
    // a matching tease are never searched twice.
    [[nodiscard]] virtual bool has_test() const { return false; }
    // Pushes whether perform_query's result would be a match, recording nothing, so that a tease
    // that does not match costs no match records.
    virtual void perform_test(TruthStack&, const Tease&) const {
        throw std::logic_error("This query node has no quick test");
    }
};

}  // namespace torvix
