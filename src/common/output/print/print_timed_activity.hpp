#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "common/output/print/printer.hpp"

namespace torvix {

// Milliseconds of the wall clock, rounded to nearest.
std::int64_t wall_clock_milliseconds();

// Scoped timer: writes the prefix on entry and, on exit, the suffix and the elapsed seconds
// ("1.234s"), marked " (aborted)" when the scope is left by an exception.
class PrintTimedActivity {
public:
    using Clock = std::function<std::int64_t()>;

    PrintTimedActivity(IPrinter& printer, std::string_view prefix, std::string suffix = ": ",
                       int seconds_width = 1, Clock clock = wall_clock_milliseconds);
    ~PrintTimedActivity();

    PrintTimedActivity(const PrintTimedActivity&) = delete;
    PrintTimedActivity& operator=(const PrintTimedActivity&) = delete;

    // The line the timer ends with, for a given duration.
    static std::string format_line(std::string_view suffix, std::int64_t duration_ms, int seconds_width, bool aborted);

private:
    IPrinter& printer_;
    std::string suffix_;
    int seconds_width_;
    Clock clock_;
    std::int64_t start_ms_;
    int uncaught_at_start_;
};

}  // namespace torvix
