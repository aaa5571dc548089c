#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

#include "common/util/torvix_error.hpp"

namespace torvix {

// A catalogue snapshot could not be used or written; the message says why in a few words.
class CatalogueSnapshotError : public TorvixError {
public:
    using TorvixError::TorvixError;
};

// Appends numbers and texts in the snapshot's byte form: numbers in the machine's own byte
// order (a snapshot never leaves the machine that wrote it), texts as a 64-bit length and bytes.
class SnapshotByteSink {
public:
    explicit SnapshotByteSink(std::string& bytes) : bytes_(bytes) {}

    template <typename T>
        requires std::is_arithmetic_v<T>
    void put(T value) {
        char raw[sizeof(T)];
        std::memcpy(raw, &value, sizeof(T));
        bytes_.append(raw, sizeof(T));
    }
    void put_text(std::string_view text) {
        put<std::uint64_t>(text.size());
        bytes_.append(text);
    }

private:
    std::string& bytes_;
};

// Reads what SnapshotByteSink wrote; reading past the end throws CatalogueSnapshotError, so
// that damaged bytes can never be read as something longer than they are.
class SnapshotByteSource {
public:
    explicit SnapshotByteSource(std::string_view bytes) : bytes_(bytes) {}

    template <typename T>
        requires std::is_arithmetic_v<T>
    T get() {
        T value;
        std::memcpy(&value, take(sizeof(T)), sizeof(T));
        return value;
    }
    std::string_view get_text() {
        const auto length = get<std::uint64_t>();
        if (length > remaining()) throw_damaged();
        return {take(static_cast<std::size_t>(length)), static_cast<std::size_t>(length)};
    }
    // A count of items that take at least `min_item_size` bytes each, checked against what is left.
    std::size_t get_count(std::size_t min_item_size) {
        const auto count = get<std::uint64_t>();
        if (min_item_size > 0 && count > remaining() / min_item_size) throw_damaged();
        return static_cast<std::size_t>(count);
    }

    [[nodiscard]] std::size_t remaining() const { return bytes_.size() - position_; }
    [[nodiscard]] bool at_end() const { return position_ == bytes_.size(); }

    [[noreturn]] static void throw_damaged() { throw CatalogueSnapshotError("damaged"); }

private:
    const char* take(std::size_t count) {
        if (count > remaining()) throw_damaged();
        const char* data = bytes_.data() + position_;
        position_ += count;
        return data;
    }

    std::string_view bytes_;
    std::size_t position_ = 0;
};

}  // namespace torvix
