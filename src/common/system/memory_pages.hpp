#pragma once

#include <cstddef>

namespace torvix {

// The size of a page of virtual memory.
[[nodiscard]] std::size_t memory_page_size();

// Hints that the whole pages in the range fault in as huge pages; the system may ignore it.
void advise_huge_pages(void* start, std::size_t size) noexcept;

// Gives the whole pages in the range back to the system; they read as zeros afterwards where
// the system does this, and keep their bytes where it does not.
void release_pages(void* start, std::size_t size) noexcept;

}  // namespace torvix
