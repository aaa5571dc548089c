#pragma once

#include <chrono>
#include <vector>

namespace torvix {

// The clock and the statistics every torvix-bench mode reports its timings with.
using Clock = std::chrono::steady_clock;

[[nodiscard]] double seconds_since(Clock::time_point start);
// The median; 0 for no values.
[[nodiscard]] double median_of(std::vector<double> values);

}  // namespace torvix
