#include "common/internet/transfer_watch.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace torvix {
namespace {

using namespace std::chrono_literals;

TEST(TransferWatchTest, StopsAtTheDeadlineOrAStretchBelowTheLowestSpeed) {
    // Deadline 10 s; at least 100 bytes a second over each stretch of 2 s.
    const TransferLimits limits{.deadline = 10s, .low_speed_limit = 100, .low_speed_time = 2s};
    const std::string too_slow = "Transfer too slow: fewer than 100 bytes per second over 2 seconds";
    const std::string too_late = "Fetch exceeded its deadline of 10 seconds";
    struct Check {
        std::chrono::milliseconds at;
        std::uint64_t byte_count;
    };
    struct Case {
        const char* name;
        std::vector<Check> checks;
        std::optional<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"nothing yet, stretch not over", {{0ms, 0}, {1999ms, 0}}, std::nullopt},
        {"nothing in a whole stretch", {{1000ms, 0}, {2000ms, 0}}, too_slow},
        {"one byte short in a stretch", {{1000ms, 100}, {2000ms, 199}}, too_slow},
        {"a stretch's due, then the next starts", {{1500ms, 200}, {3000ms, 250}, {3499ms, 250}}, std::nullopt},
        {"the second stretch falls short", {{1500ms, 200}, {3000ms, 250}, {3500ms, 250}}, too_slow},
        {"two bytes a second", {{1000ms, 2}, {2000ms, 4}}, too_slow},
        {"fast throughout, past the deadline", {{4000ms, 1000}, {8000ms, 2000}, {10000ms, 3000}}, too_late},
        {"fast throughout, just within the deadline", {{4000ms, 1000}, {8000ms, 2000}, {9999ms, 3000}}, std::nullopt},
        {"the reason stays once given", {{2000ms, 0}, {2500ms, 100000}}, too_slow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TransferWatch::TimePoint start{};
        TransferWatch watch(limits, start);
        for (const Check& check : c.checks) static_cast<void>(watch.check(start + check.at, check.byte_count));
        EXPECT_EQ(watch.stop_reason(), c.expected);
    }
}

TEST(TransferWatchTest, ALowestSpeedOfZeroWatchesOnlyTheDeadline) {
    const TransferLimits limits{.deadline = 3s, .low_speed_limit = 0, .low_speed_time = 1s};
    const TransferWatch::TimePoint start{};
    TransferWatch watch(limits, start);
    EXPECT_EQ(watch.check(start + 2999ms, 0), std::nullopt);
    EXPECT_EQ(watch.check(start + 3s, 0), "Fetch exceeded its deadline of 3 seconds");
}

}  // namespace
}  // namespace torvix
