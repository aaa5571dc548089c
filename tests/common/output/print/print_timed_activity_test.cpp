/*
 * Checks the exact text that PrintTimedActivity puts out, with a fake clock in place of real time
 * and a CapturingPrinter as the target. The prefix is written on construction and the timing line
 * on destruction, so the tests compare the final text only after the activity has left its scope,
 * normally or through an exception.
 */
#include "common/output/print/print_timed_activity.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

#include "common/output/print/capturing_printer.hpp"

namespace torvix {
namespace {

// A clock that reads `start` at the first call and `start + duration` afterwards.
PrintTimedActivity::Clock fake_clock(std::int64_t duration_ms) {
    // The closure keeps its own call count, so with 1'234 the start reads 1'000'000 and the end
    // 1'001'234.
    return [calls = 0, duration_ms]() mutable { return calls++ == 0 ? std::int64_t{1'000'000} : 1'000'000 + duration_ms; };
}

TEST(PrintTimedActivity, FormatsSecondsAndMilliseconds) {
    struct Case {
        std::int64_t duration_ms;
        int width;
        std::string line;
    };
    // The width pads only the whole seconds: 1'234 at width 3 gives two blanks, then 1.234s. A
    // negative duration is shown as zero.
    const std::vector<Case> cases{
        {12'345, 1, ": 12.345s"},  // the width is a minimum, never cuts
        {7, 1, ": 0.007s"},
        {56, 1, ": 0.056s"},
        {1'234, 3, ":   1.234s"},
        {0, 1, ": 0.000s"},
        {-5, 1, ": 0.000s"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PrintTimedActivity::format_line(": ", c.duration_ms, c.width, false), c.line) << c.duration_ms;
    }
}

TEST(PrintTimedActivity, WritesPrefixFirstThenTheLine) {
    CapturingPrinter printer;
    {
        PrintTimedActivity activity(printer, "  Read", "     : ", 1, fake_clock(1'234));
        EXPECT_EQ(printer.text(), "  Read");
        EXPECT_FALSE(printer.is_on_new_line());
    }
    EXPECT_EQ(printer.text(), "  Read     : 1.234s\n");
}

TEST(PrintTimedActivity, MarksAnActivityLeftThroughAnError) {
    CapturingPrinter printer;
    try {
        PrintTimedActivity activity(printer, "Load database\n", "Load completed: ", 1, fake_clock(12'345));
        throw std::runtime_error("boom");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(printer.text(), "Load database\nLoad completed: 12.345s (aborted)\n");
}

TEST(PrintTimedActivity, NotAbortedWhenCreatedWhileAnotherErrorUnwinds) {
    CapturingPrinter printer;
    struct TimesInDestructor {
        CapturingPrinter& printer;
        // This runs while "boom" unwinds, yet the activity itself ends normally. A mere test for
        // an exception in flight would wrongly add "(aborted)".
        ~TimesInDestructor() { PrintTimedActivity activity(printer, "x", ": ", 1, fake_clock(7)); }
    };
    try {
        TimesInDestructor guard{printer};
        throw std::runtime_error("boom");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(printer.text(), "x: 0.007s\n");
}

}  // namespace
}  // namespace torvix
