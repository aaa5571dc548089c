#pragma once

#include <chrono>
#include <functional>
#include <stop_token>

namespace torvix {

// The monotonic clock and the sleep that pacing uses; tests substitute a simulated pair.
struct ThrottleClock {
    using Duration = std::chrono::steady_clock::duration;
    using TimePoint = std::chrono::steady_clock::time_point;

    std::function<TimePoint()> now;
    std::function<void(Duration)> sleep_for;

    static ThrottleClock system();
};

// Keeps pacing points of one host at least a fixed interval apart, so that a burst of
// requests does not hammer the server.
class Throttle {
public:
    static constexpr std::chrono::milliseconds MINIMUM_INTERVAL{1500};
    // How soon a wait that can be stopped sees the stop.
    static constexpr std::chrono::milliseconds STOP_CHECK_INTERVAL{100};

    explicit Throttle(ThrottleClock clock = ThrottleClock::system());

    // Sleeps until the next pacing point is due, then marks a pacing point now. A stop requested
    // meanwhile ends the wait early.
    void apply_throttle_delay(const std::stop_token& stop_token = {});

private:
    ThrottleClock clock_;
    ThrottleClock::TimePoint next_time_{};
};

}  // namespace torvix
