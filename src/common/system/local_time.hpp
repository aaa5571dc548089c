#pragma once

#include <ctime>

namespace torvix {

// The calendar time in the local time zone, safe to call from any thread.
[[nodiscard]] std::tm local_time_of(std::time_t time);

}  // namespace torvix
