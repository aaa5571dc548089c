#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace torvix {

// A growable byte buffer that keeps PADDING readable bytes after its content, as the JSON parser
// needs. Growth goes through realloc so that large buffers are remapped rather than copied, and
// only the bytes actually written become resident.
class PaddedBuffer {
public:
    static constexpr std::size_t PADDING = 64;

    PaddedBuffer() = default;
    explicit PaddedBuffer(std::size_t capacity) { reserve(capacity); }

    [[nodiscard]] const char* data() const { return memory_.get(); }
    [[nodiscard]] char* data() { return memory_.get(); }
    [[nodiscard]] std::size_t size() const { return size_; }
    // Bytes that may be written before the padding.
    [[nodiscard]] std::size_t capacity() const { return capacity_; }
    [[nodiscard]] std::string_view view() const { return {memory_.get(), size_}; }

    // Makes room for `capacity` bytes of content (plus the padding); throws std::bad_alloc.
    void reserve(std::size_t capacity);
    // Content size after bytes were written into data()[size()..capacity()).
    void set_size(std::size_t size);
    // The bytes before `offset` will not be read again: their whole pages go back to the system
    // (they would read as zeros afterwards), which lowers the peak memory of a long single pass.
    void discard_before(std::size_t offset);
    // Gives memory back to the system.
    void release() {
        memory_.reset();
        size_ = 0;
        capacity_ = 0;
        discarded_ = 0;
    }

private:
    struct Free {
        void operator()(char* memory) const { std::free(memory); }
    };

    std::unique_ptr<char, Free> memory_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
    std::size_t discarded_ = 0;
};

}  // namespace torvix
