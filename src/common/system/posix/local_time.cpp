/*
 * Converts with localtime_r, which fills the caller's structure instead of shared storage.
 */
#include "common/system/local_time.hpp"

namespace torvix {

std::tm local_time_of(std::time_t time) {
    std::tm local{};
    ::localtime_r(&time, &local);
    return local;
}

}  // namespace torvix
