/*
 * Measures elapsed time on the steady clock and reduces samples to their median.
 */
#include "tools/bench/bench_timing.hpp"

#include <algorithm>

namespace torvix {

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Takes the values by copy because it sorts them; 10, 1, 3, 2 give 2.5.
double median_of(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

}  // namespace torvix
