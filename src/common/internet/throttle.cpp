#include "common/internet/throttle.hpp"

#include <algorithm>
#include <thread>
#include <utility>

namespace torvix {

ThrottleClock ThrottleClock::system() {
    return ThrottleClock{
        [] { return std::chrono::steady_clock::now(); },
        [](Duration duration) { std::this_thread::sleep_for(duration); },
    };
}

Throttle::Throttle(ThrottleClock clock) : clock_(std::move(clock)) {}

void Throttle::apply_throttle_delay(const std::stop_token& stop_token) {
    auto now = clock_.now();
    if (now < next_time_) {
        const ThrottleClock::Duration wait = next_time_ - now;
        if (!stop_token.stop_possible()) {
            clock_.sleep_for(wait);
        } else {
            ThrottleClock::Duration slept{};
            while (slept < wait && !stop_token.stop_requested()) {
                const ThrottleClock::Duration slice =
                    std::min<ThrottleClock::Duration>(wait - slept, STOP_CHECK_INTERVAL);
                clock_.sleep_for(slice);
                slept += slice;
            }
        }
        // The pacing point is when the wait ended; counting from the start of the call would
        // let the next call through at once and halve the interval.
        now = clock_.now();
        if (now < next_time_) now = next_time_;
    }
    next_time_ = now + MINIMUM_INTERVAL;
}

}  // namespace torvix
