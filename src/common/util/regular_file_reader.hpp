#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "common/system/native_file.hpp"

namespace torvix {

// Largest file the readers take whole: far above any real catalogue or document, but a bound,
// so that a file that never ends cannot take all memory.
inline constexpr std::uint64_t MAX_READ_FILE_SIZE = std::uint64_t{4} << 30;

// A regular file opened for reading. Anything else (a directory, a FIFO, a device such as
// /dev/zero) is refused when opening, before a byte is read, so that a read can neither block
// forever nor run without end.
class RegularFileReader {
public:
    // Nothing, with the reason in `error`, when the file cannot be opened, is not a regular
    // file or is larger than `max_size`.
    static std::optional<RegularFileReader> try_open(const std::filesystem::path& path, std::string& error,
                                                     std::uint64_t max_size = MAX_READ_FILE_SIZE);

    // The size when opened; the file may still change while it is read.
    [[nodiscard]] std::uint64_t size() const { return size_; }
    [[nodiscard]] std::uint64_t max_size() const { return max_size_; }

    // Reads up to `count` bytes into `data`: the number read, 0 at the end of the file, or
    // nothing with the reason in `error`. Refuses to read past `max_size` in total.
    std::optional<std::size_t> try_read(char* data, std::size_t count, std::string& error);

private:
    RegularFileReader(NativeFile file, std::uint64_t size, std::uint64_t max_size)
        : file_(std::move(file)), size_(size), max_size_(max_size) {}

    NativeFile file_;
    std::uint64_t size_ = 0;
    std::uint64_t max_size_ = 0;
    std::uint64_t total_read_ = 0;
};

}  // namespace torvix
