#include "client/query/postfix_query_executor.hpp"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

#include "client/query/postfix_error.hpp"
#include "client/query/query.hpp"
#include "client/query/query_resources.hpp"
#include "client/query/truth_stack.hpp"
#include "common/system/processor_budget.hpp"
#include "common/types/compiled_regex.hpp"

namespace torvix {

namespace {

// Teases per block: enough blocks for every thread to keep busy, few enough to stay cheap.
std::size_t block_size_for(std::size_t tease_count, unsigned thread_count) {
    return std::clamp<std::size_t>(tease_count / (std::size_t{thread_count} * 64), 1, 256);
}

// What evaluating the chain gave for one tease: a result, or the error it raised, or neither for
// a tease that surely does not match; or that it was not evaluated to the end for a stop request.
struct TeaseOutcome {
    std::unique_ptr<IMatchResult> result;
    std::exception_ptr error;
    bool stopped = false;
};

// Evaluates the chain for one tease after another on one thread. When every node offers a quick
// test, each tease is tested first and only a matching one is evaluated in full, so that a tease
// that does not match costs no match records. The stacks keep their storage from tease to tease.
class TeaseEvaluator {
public:
    TeaseEvaluator(const QueryChain& query_chain, const LowerCasedTextCache* cache, std::stop_token stop_token)
        : query_chain_(query_chain),
          resources_(cache, std::move(stop_token)),
          truths_(resources_),
          results_(resources_),
          is_testable_(!query_chain.empty() && std::all_of(query_chain.begin(), query_chain.end(),
                                                           [](const auto& node) { return node->has_test(); })) {}
    TeaseEvaluator(const TeaseEvaluator&) = delete;
    TeaseEvaluator& operator=(const TeaseEvaluator&) = delete;

    // Nothing at all for a tease that does not match.
    TeaseOutcome evaluate(const Tease& tease) {
        if (is_testable_ && is_surely_no_match(tease)) return {};
        results_.clear();
        try {
            // No short-circuit: every node sees every tease.
            for (const auto& node : query_chain_) node->perform_query(results_, tease);
            if (results_.size() != 1) {
                throw PostfixError("Bad expression: Expected a single result remaining on the stack");
            }
            return {results_.pop(), nullptr};
        } catch (const RegexSearchStopped&) {
            return {nullptr, nullptr, true};
        } catch (...) {
            return {nullptr, std::current_exception()};
        }
    }

private:
    bool is_surely_no_match(const Tease& tease) {
        truths_.clear();
        try {
            for (const auto& node : query_chain_) node->perform_test(truths_, tease);
        } catch (...) {
            return false;  // the full evaluation reports the error
        }
        return truths_.tells() && !truths_.top();
    }

    const QueryChain& query_chain_;
    QueryResources resources_;
    TruthStack truths_;
    MatchResultStack results_;
    bool is_testable_;
};

// Takes up the outcomes in catalogue order: progress, the limit and the numbering of matches.
class RunCollector {
public:
    RunCollector(std::span<const Tease> list_of_teases, std::int64_t max_match_count,
                 const QueryProgressCallback& progress_callback, std::atomic<std::int64_t>* searched_count)
        : list_of_teases_(list_of_teases), progress_callback_(progress_callback), searched_count_(searched_count) {
        if (searched_count_ != nullptr) searched_count_->store(0, std::memory_order_relaxed);
        result_.max_match_count = max_match_count;
        result_.total_tease_count = static_cast<std::int64_t>(list_of_teases.size());
        result_.queried_tease_count = result_.total_tease_count;
    }

    void report_progress_before(std::size_t position) {
        if (!progress_callback_) return;
        const auto percentage = static_cast<int>(100 * static_cast<std::uint64_t>(position) / list_of_teases_.size());
        if (percentage != last_percentage_) {
            last_percentage_ = percentage;
            progress_callback_(percentage);
        }
    }

    // False when the tease would exceed the limit or was stopped, and the run must end.
    bool take(std::size_t position, TeaseOutcome outcome) {
        if (outcome.stopped) {
            cancel(position);
            return false;
        }
        if (outcome.error) std::rethrow_exception(outcome.error);
        if (searched_count_ != nullptr) {
            searched_count_->store(static_cast<std::int64_t>(position) + 1, std::memory_order_relaxed);
        }
        if (!outcome.result || !outcome.result->is_match()) return true;
        const std::int64_t match_count = outcome.result->get_match_count();
        if (result_.total_match_count + match_count > result_.max_match_count) {
            result_.was_max_match_count_reached = true;
            result_.queried_tease_count = static_cast<std::int64_t>(position);
            return false;
        }
        auto& true_result = static_cast<TrueMatchResult&>(*outcome.result);
        result_.list_of_tease_matches.emplace_back(next_match_number_++, list_of_teases_[position],
                                                   std::move(true_result.list_of_field_matches()));
        result_.total_match_count += match_count;
        return true;
    }

    void cancel(std::size_t position) {
        result_.was_cancelled = true;
        result_.queried_tease_count = static_cast<std::int64_t>(position);
    }

    PostfixQueryResult finish() {
        if (progress_callback_) progress_callback_(100);
        return std::move(result_);
    }

private:
    std::span<const Tease> list_of_teases_;
    const QueryProgressCallback& progress_callback_;
    std::atomic<std::int64_t>* searched_count_;
    PostfixQueryResult result_;
    int next_match_number_ = 1;
    int last_percentage_ = -1;
};

// Evaluates the teases in blocks on worker threads, ahead of the caller, who takes the outcomes
// up in order. Workers stop taking blocks once the caller is done with the run; once a stop is
// requested they mark the teases they have not finished as stopped. Teases after one whose
// evaluation failed are never taken up (the run ends with that error), so they are passed over.
class ParallelEvaluation {
public:
    ParallelEvaluation(std::span<const Tease> list_of_teases, const QueryChain& query_chain,
                       const LowerCasedTextCache& cache, unsigned thread_count, std::stop_token stop_token)
        : list_of_teases_(list_of_teases),
          query_chain_(query_chain),
          cache_(cache),
          stop_token_(std::move(stop_token)),
          block_size_(block_size_for(list_of_teases.size(), thread_count)),
          block_count_((list_of_teases.size() + block_size_ - 1) / block_size_),
          outcomes_(list_of_teases.size()),
          block_done_(std::make_unique<std::atomic<bool>[]>(block_count_)),
          block_skipped_(std::make_unique<bool[]>(block_count_)) {
        // No more workers than blocks.
        const std::size_t worker_count = std::min<std::size_t>(thread_count, block_count_);
        workers_.reserve(worker_count);
        try {
            for (std::size_t i = 0; i < worker_count; ++i) workers_.emplace_back([this] { work(); });
        } catch (...) {
            stop_and_join();
            throw;
        }
    }

    ParallelEvaluation(const ParallelEvaluation&) = delete;
    ParallelEvaluation& operator=(const ParallelEvaluation&) = delete;

    ~ParallelEvaluation() { stop_and_join(); }

    [[nodiscard]] std::size_t block_size() const { return block_size_; }

    // Waits for the block of the position; false when it was passed over for a stop request.
    bool wait_for_block_of(std::size_t position) {
        const std::size_t block = position / block_size_;
        if (!block_done_[block].load(std::memory_order_acquire)) {
            std::unique_lock lock(block_done_mutex_);
            block_finished_.wait(lock, [&] { return block_done_[block].load(std::memory_order_acquire); });
        }
        return !block_skipped_[block];
    }

    // The outcome of a position whose block has been waited for.
    TeaseOutcome take(std::size_t position) { return std::move(outcomes_[position]); }

private:
    void stop_and_join() {
        stopping_.store(true);
        for (auto& worker : workers_) worker.join();
    }

    void work() {
        TeaseEvaluator evaluator(query_chain_, &cache_, stop_token_);
        while (!stopping_.load(std::memory_order_relaxed)) {
            const std::size_t block = next_block_.fetch_add(1);
            if (block >= block_count_) return;
            if (stop_token_.stop_requested()) {
                // Marked done all the same, so that the caller never waits for it.
                block_skipped_[block] = true;
            } else {
                evaluate_block(evaluator, block);
            }
            {
                // Set under the waiter's mutex, so that the wake-up cannot fall between its
                // check and its wait. (Not std::atomic::wait: GCC 12's, where there is no
                // futex, as on Windows, notifies without that mutex and can lose the wake-up.)
                const std::lock_guard lock(block_done_mutex_);
                block_done_[block].store(true, std::memory_order_release);
            }
            block_finished_.notify_all();
        }
    }

    void evaluate_block(TeaseEvaluator& evaluator, std::size_t block) {
        const std::size_t end = std::min(list_of_teases_.size(), (block + 1) * block_size_);
        for (std::size_t position = block * block_size_; position < end; ++position) {
            if (position > first_error_position_.load(std::memory_order_relaxed)) return;
            if (stop_token_.stop_requested()) {
                for (; position < end; ++position) outcomes_[position].stopped = true;
                return;
            }
            outcomes_[position] = evaluator.evaluate(list_of_teases_[position]);
            if (outcomes_[position].error) {
                note_error_at(position);
                return;
            }
        }
    }

    void note_error_at(std::size_t position) {
        std::size_t first = first_error_position_.load(std::memory_order_relaxed);
        while (position < first && !first_error_position_.compare_exchange_weak(first, position)) {
        }
    }

    std::span<const Tease> list_of_teases_;
    const QueryChain& query_chain_;
    const LowerCasedTextCache& cache_;
    std::stop_token stop_token_;
    std::size_t block_size_;
    std::size_t block_count_;
    std::vector<TeaseOutcome> outcomes_;
    std::unique_ptr<std::atomic<bool>[]> block_done_;
    std::mutex block_done_mutex_;
    std::condition_variable block_finished_;
    // Written before the block's done flag, read after it.
    std::unique_ptr<bool[]> block_skipped_;
    std::atomic<std::size_t> next_block_{0};
    std::atomic<std::size_t> first_error_position_{std::numeric_limits<std::size_t>::max()};
    std::atomic<bool> stopping_{false};
    std::vector<std::thread> workers_;
};

}  // namespace

PostfixQueryExecutor::PostfixQueryExecutor(std::shared_ptr<const LowerCasedTextCache> cache, unsigned thread_count)
    : cache_(std::move(cache)),
      thread_count_(thread_count != 0 ? thread_count : usable_processor_count()) {}

PostfixQueryResult PostfixQueryExecutor::execute(std::span<const Tease> list_of_teases, const QueryChain& query_chain,
                                                 std::int64_t max_match_count,
                                                 const QueryProgressCallback& progress_callback,
                                                 std::stop_token stop_token,
                                                 std::atomic<std::int64_t>* searched_count) const {
    std::unique_ptr<LowerCasedTextCache> run_cache;
    const LowerCasedTextCache* cache = cache_.get();
    if (cache == nullptr || !cache->is_for(list_of_teases)) {
        run_cache = std::make_unique<LowerCasedTextCache>(list_of_teases);
        cache = run_cache.get();
    }

    RunCollector collector(list_of_teases, max_match_count, progress_callback, searched_count);
    if (thread_count_ <= 1 || list_of_teases.size() <= 1) {
        TeaseEvaluator evaluator(query_chain, cache, stop_token);
        for (std::size_t position = 0; position < list_of_teases.size(); ++position) {
            if (stop_token.stop_requested()) {
                collector.cancel(position);
                break;
            }
            collector.report_progress_before(position);
            if (!collector.take(position, evaluator.evaluate(list_of_teases[position]))) break;
        }
    } else {
        ParallelEvaluation evaluation(list_of_teases, query_chain, *cache, thread_count_, stop_token);
        for (std::size_t position = 0; position < list_of_teases.size(); ++position) {
            if ((position % evaluation.block_size() == 0 && !evaluation.wait_for_block_of(position)) ||
                stop_token.stop_requested()) {
                collector.cancel(position);
                break;
            }
            collector.report_progress_before(position);
            if (!collector.take(position, evaluation.take(position))) break;
        }
    }
    return collector.finish();
}

}  // namespace torvix
