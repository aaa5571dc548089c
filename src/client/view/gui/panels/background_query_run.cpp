#include "client/view/gui/panels/background_query_run.hpp"

#include <atomic>
#include <exception>
#include <optional>
#include <system_error>

#include <QTimer>

#include "client/view/gui/util/run_worker_routine.hpp"
#include "common/util/torvix_error.hpp"

namespace torvix {

namespace {

// How often the dialog is brought up to date: smooth to the eye, no load on the GUI thread.
constexpr int PROGRESS_INTERVAL_MS = 30;

// Passes the count of teases taken up to the progress, the percentage only when it changes.
class ProgressRelay {
public:
    ProgressRelay(IQueryRunProgress& progress, std::int64_t number_of_teases)
        : progress_(progress), number_of_teases_(number_of_teases) {}

    void show(std::int64_t searched) {
        const int percentage =
            number_of_teases_ > 0 ? static_cast<int>(100 * searched / number_of_teases_) : 0;
        if (percentage != last_percentage_) {
            last_percentage_ = percentage;
            progress_.show_progress(percentage);
        }
        progress_.show_teases_searched(searched);
    }

private:
    IQueryRunProgress& progress_;
    std::int64_t number_of_teases_;
    int last_percentage_ = -1;
};

}  // namespace

PostfixQueryResult run_query_in_background(const IPostfixQueryExecutor& executor, std::span<const Tease> list_of_teases,
                                           const QueryChain& query_chain, std::int64_t max_match_count,
                                           std::stop_token stop_token, IQueryRunProgress& progress) {
    ProgressRelay relay(progress, static_cast<std::int64_t>(list_of_teases.size()));
    std::atomic<std::int64_t> searched{0};
    // The start is shown before the worker begins, so even the shortest run reports once and a
    // stop asked for at that moment is seen at the first tease.
    relay.show(0);

    QTimer timer;
    timer.setInterval(PROGRESS_INTERVAL_MS);
    QObject::connect(&timer, &QTimer::timeout, [&relay, &searched] { relay.show(searched.load()); });
    timer.start();

    std::optional<PostfixQueryResult> result;
    std::exception_ptr error;
    const auto search = [&] {
        try {
            result = executor.execute(list_of_teases, query_chain, max_match_count, nullptr, stop_token, &searched);
        } catch (...) {
            error = std::current_exception();
        }
    };
    std::optional<std::string> unexpected;
    try {
        unexpected = run_on_worker_thread(search, "torvix-query");
    } catch (const std::system_error&) {
        // No thread to be had: the search runs here, and the window waits for it.
        search();
    }
    timer.stop();
    if (error) std::rethrow_exception(error);
    if (unexpected || !result) throw TorvixError("The search ended without a result: " + unexpected.value_or(""));
    // As every run ends, stopped or not.
    progress.show_progress(100);
    return std::move(*result);
}

}  // namespace torvix
