#include "common/internet/throttle.hpp"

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

void Throttle::apply_throttle_delay() {
    auto now = clock_.now();
    if (now < next_time_) {
        clock_.sleep_for(next_time_ - now);
        // The pacing point is when the wait ended; counting from the start of the call would
        // let the next call through at once and halve the interval.
        now = clock_.now();
        if (now < next_time_) now = next_time_;
    }
    next_time_ = now + MINIMUM_INTERVAL;
}

}  // namespace torvix
