#include "client/database/padded_buffer.hpp"

#include <cassert>
#include <cstring>
#include <new>

namespace torvix {

void PaddedBuffer::reserve(std::size_t capacity) {
    if (capacity <= capacity_ && memory_) return;
    void* grown = std::realloc(memory_.get(), capacity + PADDING);
    if (grown == nullptr) throw std::bad_alloc();
    (void)memory_.release();
    memory_.reset(static_cast<char*>(grown));
    capacity_ = capacity;
    std::memset(memory_.get() + capacity_, 0, PADDING);
}

void PaddedBuffer::set_size(std::size_t size) {
    assert(size <= capacity_);
    size_ = size;
}

}  // namespace torvix
