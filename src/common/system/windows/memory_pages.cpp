#include "common/system/memory_pages.hpp"

#include "common/system/windows/windows_api.hpp"

namespace torvix {

std::size_t memory_page_size() {
    SYSTEM_INFO info{};
    ::GetSystemInfo(&info);
    return info.dwPageSize;
}

// Large pages need a privilege that ordinary users lack.
void advise_huge_pages(void* /*start*/, std::size_t /*size*/) noexcept {}

// Windows can drop the pages of heap memory only with contents left undefined, which the
// callers do not expect; the memory is given back when the buffer is freed.
void release_pages(void* /*start*/, std::size_t /*size*/) noexcept {}

}  // namespace torvix
