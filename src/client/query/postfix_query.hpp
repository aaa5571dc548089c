#pragma once

#include <memory>
#include <vector>

#include "client/query/query.hpp"
#include "common/parser/candidate_text.hpp"

namespace torvix {

// Query nodes in postfix order. Shared and immutable, so a chain may be kept, copied and run
// any number of times.
using QueryChain = std::vector<std::shared_ptr<const IQuery>>;

// The parser's result: the chain and the words that may follow the complete input.
struct PostfixQuery {
    QueryChain query_chain;
    std::vector<CandidateText> list_of_candidate_text;
};

}  // namespace torvix
