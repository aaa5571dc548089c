#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace torvix {

class IProgressDisplay;

// Runs `body` on a new thread of the given name while the GUI thread serves events in a nested
// loop; returns once the body has ended and the thread is joined. Returns the message of an
// error that escaped the body, or nothing.
std::optional<std::string> run_on_worker_thread(const std::function<void()>& body, std::string_view thread_name);

// Runs the routine on a worker thread named `thread_name` (at most 15 characters show) while
// the window stays responsive, and returns the routine's result. An unexpected error of the
// routine still ends the wait: it is written to the window as a fatal line, which makes it
// prompt, and `result_on_error` is returned.
template <typename Result>
Result run_worker_routine(const std::function<Result()>& routine, IProgressDisplay& window,
                          std::string_view thread_name, Result result_on_error);

void report_unexpected_worker_error(IProgressDisplay& window, const std::string& message);

template <typename Result>
Result run_worker_routine(const std::function<Result()>& routine, IProgressDisplay& window,
                          std::string_view thread_name, Result result_on_error) {
    std::optional<Result> result;
    const std::optional<std::string> error = run_on_worker_thread([&] { result.emplace(routine()); }, thread_name);
    if (error) {
        report_unexpected_worker_error(window, *error);
        return result_on_error;
    }
    return result ? std::move(*result) : std::move(result_on_error);
}

}  // namespace torvix
