#include "common/internet/transfer_watch.hpp"

#include <gmock/gmock.h>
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

TEST(TransferWatchTest, ATransferOfKnownLengthMustKeepAPaceThatEndsItByTheDeadline) {
    // Deadline 100 s, judged from 10 s on; the lowest speed is off so that only the pace counts.
    const TransferLimits limits{.deadline = 100s, .low_speed_limit = 0, .low_speed_time = 5s, .pace_grace = 10s};
    struct Case {
        const char* name;
        std::chrono::milliseconds elapsed;
        std::uint64_t received;
        std::optional<std::uint64_t> total;
        std::optional<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"on pace: 100 B/s, 9,000 bytes left, 90 s left", 10s, 1000, 10'000, std::nullopt},
        {"one byte too many to come in time", 10s, 1000, 10'001,
         "Transfer too slow to end by its deadline of 100 seconds: 9,001 bytes still to come at 100 bytes per second"},
        {"too slow, but still within its grace", 9999ms, 10, 1'000'000, std::nullopt},
        {"far too slow: the slow server of 1,100 B/s with 6 MB to send", 60s, 66'000, 6'000'000,
         "Transfer too slow to end by its deadline of 100 seconds: 5,934,000 bytes still to come at 1,100 bytes "
         "per second"},
        {"nothing at all yet", 20s, 0, 10,
         "Transfer too slow to end by its deadline of 100 seconds: 10 bytes "
         "still to come at 0 bytes per second"},
        {"length unknown", 60s, 10, std::nullopt, std::nullopt},
        {"all there", 60s, 500, 500, std::nullopt},
        {"more than declared", 60s, 501, 500, std::nullopt},
        {"past the deadline, which has its own line", 100s, 10, 1'000'000, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(why_too_slow_for_deadline(limits, c.elapsed, c.received, c.total), c.expected);
        // The watch applies the same rule.
        const TransferWatch::TimePoint start{};
        TransferWatch watch(limits, start);
        static_cast<void>(watch.check(start + c.elapsed, c.received, c.total));
        if (c.elapsed < limits.deadline) {
            EXPECT_EQ(watch.stop_reason(), c.expected);
        }
    }
}

TEST(TransferWatchTest, ThePaceRuleKeepsTheLowestSpeedAsAFloor) {
    // 1,100 bytes a second passes the lowest speed, yet cannot bring 6 MB within 30 minutes.
    const TransferLimits limits;
    const TransferWatch::TimePoint start{};
    TransferWatch watch(limits, start);
    std::optional<std::string> reason;
    int second = 1;
    for (; second <= 120 && !reason; ++second) {
        reason = watch.check(start + std::chrono::seconds(second), 1100ULL * second, 6'000'000);
    }
    EXPECT_EQ(second - 1, 60) << "judged once the grace period is over";
    EXPECT_THAT(reason.value_or(""), testing::StartsWith("Transfer too slow to end by its deadline of 1,800 seconds"));
    // Below the lowest speed, the floor speaks first, length known or not.
    TransferWatch crawling(limits, start);
    static_cast<void>(crawling.check(start + 60s, 1000, 6'000'000));
    EXPECT_EQ(crawling.stop_reason(), "Transfer too slow: fewer than 1,024 bytes per second over 60 seconds");
}

}  // namespace
}  // namespace torvix
