#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "common/internet/scrape_result.hpp"
#include "common/internet/throttle.hpp"

namespace torvix::internet_test {

// Progress reports of fetches as lines: the message, "{n}%", or "message [{n}%]" for both.
struct RecordedProgress {
    std::vector<std::string> events;

    ScrapeProgressCallback callback() {
        return [this](const std::optional<std::string>& message, std::optional<int> percentage_complete) {
            std::string event = message.value_or("");
            if (percentage_complete) {
                const std::string percentage = std::to_string(*percentage_complete) + "%";
                event = message ? event + " [" + percentage + "]" : percentage;
            }
            events.push_back(event);
        };
    }
};

// Lines passed to a close callback.
struct RecordedCloseLines {
    std::vector<std::string> lines;

    ScrapeCloseCallback callback() {
        return [this](const std::string& line) { lines.push_back(line); };
    }
};

// A clock that only moves when slept on, recording each sleep, so pacing costs no real time.
struct SimulatedClock {
    ThrottleClock::TimePoint now = ThrottleClock::TimePoint{} + std::chrono::seconds(100);
    std::vector<ThrottleClock::Duration> sleeps;

    ThrottleClock clock() {
        return ThrottleClock{[this] { return now; },
                             [this](ThrottleClock::Duration duration) {
                                 sleeps.push_back(duration);
                                 now += duration;
                             }};
    }
};

}  // namespace torvix::internet_test
