/*
 * Times a scope by reading the clock on construction and again on destruction, printing the prefix
 * first and the formatted duration last. The formatting is a static function of its arguments, so
 * it works without a running timer.
 */
#include "common/output/print/print_timed_activity.hpp"

#include <algorithm>
#include <chrono>
#include <exception>

namespace torvix {

std::int64_t wall_clock_milliseconds() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::round<std::chrono::milliseconds>(now).count();
}

PrintTimedActivity::PrintTimedActivity(IPrinter& printer, std::string_view prefix, std::string suffix,
                                       int seconds_width, Clock clock)
    : printer_(printer),
      suffix_(std::move(suffix)),
      seconds_width_(seconds_width),
      clock_(std::move(clock)),
      uncaught_at_start_(std::uncaught_exceptions()) {
    printer_.write(prefix);
    // Read after the prefix is written, so the time spent printing it is not counted.
    start_ms_ = clock_();
}

PrintTimedActivity::~PrintTimedActivity() {
    // Compared with the count at the start, not with zero: a timer created during unwinding starts
    // at 1 and, if its scope ends normally, still sees 1 and is not marked.
    const bool aborted = std::uncaught_exceptions() > uncaught_at_start_;
    try {
        printer_.writeln(format_line(suffix_, clock_() - start_ms_, seconds_width_, aborted));
    } catch (...) {
        // A destructor must not throw; a lost timing line is the lesser harm.
    }
}

std::string PrintTimedActivity::format_line(std::string_view suffix, std::int64_t duration_ms, int seconds_width,
                                            bool aborted) {
    // The wall clock may be set back while the activity runs; never print a negative time.
    duration_ms = std::max<std::int64_t>(duration_ms, 0);
    const std::int64_t seconds = duration_ms / 1000;
    const std::int64_t milliseconds = duration_ms % 1000;
    std::string seconds_text = std::to_string(seconds);
    // The width covers whole seconds only: 1234 ms at width 3 gives two spaces and "1.234s".
    // Longer numbers are never cut.
    if (static_cast<int>(seconds_text.size()) < seconds_width) {
        seconds_text.insert(0, static_cast<std::size_t>(seconds_width) - seconds_text.size(), ' ');
    }
    std::string millis_text = std::to_string(milliseconds);
    // The remainder is 0 to 999, so the number of zeros is never negative; 1005 ms leaves 5,
    // padded to "005".
    millis_text.insert(0, 3 - millis_text.size(), '0');
    std::string line{suffix};
    line += seconds_text;
    line += '.';
    line += millis_text;
    line += 's';
    if (aborted) line += " (aborted)";
    return line;
}

}  // namespace torvix
