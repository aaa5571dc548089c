#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "client/database/padded_buffer.hpp"
#include "common/util/torvix_error.hpp"

namespace torvix {

// The bytes are not a complete compressed stream; the message is the decompressor's reason.
class UnpackError : public TorvixError {
public:
    using TorvixError::TorvixError;
};

// The reason given when compressed data stops before its stream ends.
inline constexpr std::string_view UNPACK_CUT_SHORT_REASON =
    "Compressed data ended before the end-of-stream marker was reached";

// Decompresses a whole xz stream (single or multi-block; concatenated streams too) or a legacy
// LZMA-alone stream into a padded buffer, within the bounds of plan_unpacking. Throws
// UnpackError, also when the output or the decoder's memory would pass those bounds or memory
// runs out. With more than one thread, the blocks of a multi-block xz stream are unpacked side
// by side; the result and any error are the same.
[[nodiscard]] PaddedBuffer decompress_xz(std::string_view compressed, unsigned thread_count = 1);

// The uncompressed size written in the index of a single xz stream that is the whole input;
// nothing for other inputs or when the index cannot be read.
[[nodiscard]] std::optional<std::uint64_t> try_get_xz_uncompressed_size(std::string_view compressed);

}  // namespace torvix
