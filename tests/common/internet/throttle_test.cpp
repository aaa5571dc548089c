#include "common/internet/throttle.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <stop_token>
#include <vector>

#include "common/internet/internet_test_recorders.hpp"

namespace torvix {
namespace {

using namespace std::chrono_literals;
using internet_test::SimulatedClock;

TEST(ThrottleTest, FirstCallDoesNotWait) {
    SimulatedClock simulated;
    Throttle throttle(simulated.clock());
    throttle.apply_throttle_delay();
    EXPECT_TRUE(simulated.sleeps.empty());
}

TEST(ThrottleTest, PacingPointsAreAtLeastTheIntervalApart) {
    struct Case {
        const char* name;
        std::vector<ThrottleClock::Duration> gaps_before_calls;
        std::vector<ThrottleClock::Duration> expected_sleeps;
    };
    const std::vector<Case> cases = {
        {"back to back", {0s, 0s, 0s}, {1500ms, 1500ms}},
        {"partly elapsed", {0s, 1s, 200ms}, {500ms, 1300ms}},
        {"long enough apart", {0s, 2s, 1500ms}, {}},
        {"mixed", {0s, 0s, 3s, 0s}, {1500ms, 1500ms}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimulatedClock simulated;
        Throttle throttle(simulated.clock());
        std::vector<ThrottleClock::TimePoint> pacing_points;
        for (const auto gap : c.gaps_before_calls) {
            simulated.now += gap;
            throttle.apply_throttle_delay();
            pacing_points.push_back(simulated.now);
        }
        EXPECT_EQ(simulated.sleeps, c.expected_sleeps);
        for (std::size_t i = 1; i < pacing_points.size(); ++i) {
            EXPECT_GE(pacing_points[i] - pacing_points[i - 1], Throttle::MINIMUM_INTERVAL);
        }
    }
}

TEST(ThrottleTest, ASleepThatEndsEarlyStillKeepsTheInterval) {
    // A sleep that returns without the clock moving (as an interrupted one might).
    ThrottleClock::TimePoint now = ThrottleClock::TimePoint{} + 10s;
    std::vector<ThrottleClock::Duration> sleeps;
    Throttle throttle(ThrottleClock{[&] { return now; }, [&](ThrottleClock::Duration d) { sleeps.push_back(d); }});
    throttle.apply_throttle_delay();
    throttle.apply_throttle_delay();
    throttle.apply_throttle_delay();
    EXPECT_EQ(sleeps, (std::vector<ThrottleClock::Duration>{1500ms, 3000ms}));
}

TEST(ThrottleTest, AStopEndsTheWaitWithinAShortSlice) {
    struct Case {
        const char* name;
        // The stop is requested during this sleep (counting from 1); 0 for never.
        std::size_t stop_during_sleep;
        std::vector<ThrottleClock::Duration> expected_sleeps;
    };
    const std::vector<Case> cases = {
        {"never stopped: the whole wait, in slices", 0, std::vector<ThrottleClock::Duration>(15, 100ms)},
        {"stopped during the first slice", 1, {100ms}},
        {"stopped during the third slice", 3, {100ms, 100ms, 100ms}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimulatedClock simulated;
        std::stop_source stop;
        const ThrottleClock simulated_clock = simulated.clock();
        Throttle throttle(ThrottleClock{simulated_clock.now, [&](ThrottleClock::Duration duration) {
                                            simulated_clock.sleep_for(duration);
                                            if (simulated.sleeps.size() == c.stop_during_sleep) stop.request_stop();
                                        }});
        throttle.apply_throttle_delay(stop.get_token());
        throttle.apply_throttle_delay(stop.get_token());
        EXPECT_EQ(simulated.sleeps, c.expected_sleeps);
    }
}

}  // namespace
}  // namespace torvix
