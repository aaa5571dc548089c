#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace torvix {

// Nothing is unpacked beyond this: 4 GiB is all the JSON parser takes in one document, and the
// images of a real thumbnail file come nowhere near it.
inline constexpr std::uint64_t MAX_UNPACKED_SIZE = std::uint64_t{4} << 30;

// What compressed bytes declare about themselves, and the bounds that unpacking them keeps to,
// so that a few crafted bytes can neither unpack without end nor make the decoder reserve
// absurd amounts of memory.
struct UnpackPlan {
    bool is_xz = false;
    // From the index of a single xz stream that is the whole input, or from an LZMA-alone header.
    std::optional<std::uint64_t> declared_size;
    // Blocks of that single xz stream; 0 when unknown.
    std::uint64_t block_count = 0;
    // Output beyond this fails the unpacking.
    std::uint64_t max_unpacked_size = 0;
    // The decoder's memory limit (dictionary, index and the threaded decoder's buffers).
    std::uint64_t memory_limit = 0;
};

[[nodiscard]] UnpackPlan plan_unpacking(std::string_view compressed);

// Whether the bytes start like an xz stream.
[[nodiscard]] bool starts_with_xz_magic(std::string_view bytes);

// Whether the bytes start with an LZMA-alone header of the kind the decoder takes: a valid
// properties byte, a dictionary size of 2^n or 2^n + 2^(n-1) (or unknown) and a plausible
// uncompressed size.
[[nodiscard]] bool starts_with_lzma_alone_header(std::string_view bytes);

// The reason given when the output would pass `max_unpacked_size`.
[[nodiscard]] std::string unpacked_size_limit_reason(std::uint64_t max_unpacked_size);

}  // namespace torvix
