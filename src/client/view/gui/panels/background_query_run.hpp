#pragma once

#include <cstdint>
#include <span>
#include <stop_token>

#include "client/database/tease.hpp"
#include "client/query/postfix_query.hpp"
#include "client/query/postfix_query_executor.hpp"
#include "client/view/gui/panels/query_run_dialogs.hpp"

namespace torvix {

// Runs one query on a worker thread while the GUI thread goes on serving events, so that the
// progress dialog keeps painting and its Cancel is answered at once. The progress is shown as
// the teases are taken up: whole percents, and the count of teases for a finer bar. Returns the
// executor's result, or throws what it threw, once the worker has ended; nothing is left running.
[[nodiscard]] PostfixQueryResult run_query_in_background(const IPostfixQueryExecutor& executor,
                                                         std::span<const Tease> list_of_teases,
                                                         const QueryChain& query_chain, std::int64_t max_match_count,
                                                         std::stop_token stop_token, IQueryRunProgress& progress);

}  // namespace torvix
