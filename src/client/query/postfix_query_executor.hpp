#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <stop_token>

#include "client/database/tease.hpp"
#include "client/query/lower_cased_text_cache.hpp"
#include "client/query/postfix_query.hpp"
#include "client/query/postfix_query_result.hpp"

namespace torvix {

// Called with the integer percentage of teases evaluated, only when it changes, and with 100 at
// the end of every run.
using QueryProgressCallback = std::function<void(int percentage_complete)>;

class IPostfixQueryExecutor {
public:
    virtual ~IPostfixQueryExecutor() = default;
    // Evaluates the chain for each tease in order, collecting the matching teases until their
    // match count would exceed the maximum. A stop requested through the token is seen between
    // teases and inside long pattern searches, and ends the run early with `was_cancelled` set.
    // `searched_count`, when given, follows the number of teases taken up, for a caller on
    // another thread that shows finer progress than whole percents. Throws PostfixError for a
    // malformed chain and RegexMatchError for a pattern that cannot be searched within its limits.
    [[nodiscard]] virtual PostfixQueryResult execute(std::span<const Tease> list_of_teases,
                                                     const QueryChain& query_chain, std::int64_t max_match_count,
                                                     const QueryProgressCallback& progress_callback = nullptr,
                                                     std::stop_token stop_token = {},
                                                     std::atomic<std::int64_t>* searched_count = nullptr) const = 0;
};

// Runs a chain over a catalogue. Teases are evaluated on several threads in blocks and the
// results taken up strictly in catalogue order on the calling thread, so the list, the limit,
// the queried count, the progress reports and any error are exactly those of one thread going
// through the teases in order. Progress is reported on the calling thread.
//
// The "is" conditions read lower-cased short fields from a cache. Give the executor a long-lived
// cache made for the catalogue so that each field is lower-cased once per program run; without
// one (or with one made for another catalogue) each run makes its own. Page texts are searched
// as they are and need no cache.
//
// When every node of the chain offers a quick test (every chain without a page-text condition),
// each tease is tested first and only the matching ones are evaluated with their match records.
class PostfixQueryExecutor final : public IPostfixQueryExecutor {
public:
    // thread_count 0 means one per processor this process may use (`usable_processor_count`).
    explicit PostfixQueryExecutor(std::shared_ptr<const LowerCasedTextCache> cache = nullptr,
                                  unsigned thread_count = 0);

    [[nodiscard]] PostfixQueryResult execute(std::span<const Tease> list_of_teases, const QueryChain& query_chain,
                                             std::int64_t max_match_count,
                                             const QueryProgressCallback& progress_callback = nullptr,
                                             std::stop_token stop_token = {},
                                             std::atomic<std::int64_t>* searched_count = nullptr) const override;

    [[nodiscard]] unsigned thread_count() const { return thread_count_; }

private:
    std::shared_ptr<const LowerCasedTextCache> cache_;
    unsigned thread_count_;
};

}  // namespace torvix
