/*
 * Counts the processors this process may run on and passes the number through
 * combine_processor_budget.
 */
#include "common/system/processor_budget.hpp"

#include <bit>
#include <thread>

#include "common/system/windows/windows_api.hpp"

namespace torvix {

unsigned usable_processor_count() {
    DWORD_PTR process_mask = 0;
    DWORD_PTR system_mask = 0;
    unsigned count = 0;
    if (::GetProcessAffinityMask(::GetCurrentProcess(), &process_mask, &system_mask)) {
        count = static_cast<unsigned>(std::popcount(static_cast<std::uint64_t>(process_mask)));
    }
    // A process spread over several processor groups gets a zero mask.
    if (count == 0) count = std::thread::hardware_concurrency();
    return combine_processor_budget(count, {});
}

}  // namespace torvix
