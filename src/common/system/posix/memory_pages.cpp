/*
 * Wraps sysconf and madvise for work on memory pages; the result of madvise is dropped, so a
 * refused request goes unreported to the caller.
 */
#include "common/system/memory_pages.hpp"

#include <sys/mman.h>
#include <unistd.h>

namespace torvix {

std::size_t memory_page_size() { return static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)); }

void advise_huge_pages(void* start, std::size_t size) noexcept {
#if defined(MADV_HUGEPAGE)
    (void)::madvise(start, size, MADV_HUGEPAGE);
#else
    (void)start;
    (void)size;
#endif
}

void release_pages(void* start, std::size_t size) noexcept { (void)::madvise(start, size, MADV_DONTNEED); }

}  // namespace torvix
