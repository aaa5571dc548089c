#include "client/database/padded_buffer.hpp"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <new>

#include "common/system/memory_pages.hpp"

namespace torvix {

void PaddedBuffer::reserve(std::size_t capacity) {
    if (capacity <= capacity_ && memory_) return;
    void* grown = std::realloc(memory_.get(), capacity + PADDING);
    if (grown == nullptr) throw std::bad_alloc();
    (void)memory_.release();
    memory_.reset(static_cast<char*>(grown));
    capacity_ = capacity;
    std::memset(memory_.get() + capacity_, 0, PADDING);
    // Large buffers fault in far fewer times with huge pages; a hint the system may ignore.
    constexpr std::size_t HUGE_PAGE = std::size_t{2} << 20;
    if (capacity_ >= 4 * HUGE_PAGE) {
        const auto start = reinterpret_cast<std::uintptr_t>(memory_.get());
        const std::uintptr_t aligned = (start + HUGE_PAGE - 1) & ~(HUGE_PAGE - 1);
        const std::uintptr_t end = (start + capacity_) & ~(HUGE_PAGE - 1);
        if (end > aligned) advise_huge_pages(reinterpret_cast<void*>(aligned), end - aligned);
    }
}

void PaddedBuffer::discard_before(std::size_t offset) {
    const auto page = static_cast<std::uintptr_t>(memory_page_size());
    const auto start = reinterpret_cast<std::uintptr_t>(memory_.get());
    const std::uintptr_t from = (start + discarded_ + page - 1) & ~(page - 1);
    // Bounded by the capacity, not the size: a buffer may be read while it is still being filled.
    const std::uintptr_t to = (start + std::min(offset, capacity_)) & ~(page - 1);
    // Each call costs a system call and a TLB flush: give memory back in large steps only.
    constexpr std::uintptr_t STEP = std::uintptr_t{32} << 20;
    if (to <= from || to - from < STEP) return;
    release_pages(reinterpret_cast<void*>(from), to - from);
    discarded_ = to - start;
}

void PaddedBuffer::set_size(std::size_t size) {
    assert(size <= capacity_);
    size_ = size;
}

}  // namespace torvix
