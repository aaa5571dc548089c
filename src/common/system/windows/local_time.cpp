/*
 * Converts a time to local calendar fields in a caller-owned struct.
 */
#include "common/system/local_time.hpp"

namespace torvix {

std::tm local_time_of(std::time_t time) {
    std::tm local{};
    ::localtime_s(&local, &time);
    return local;
}

}  // namespace torvix
