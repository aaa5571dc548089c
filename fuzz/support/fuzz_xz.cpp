/*
 * Packs bytes in one liblzma call, into a buffer sized for the worst case, and reports an encoding
 * error through fail.
 */
#include "support/fuzz_xz.hpp"

#include <lzma.h>

#include <cstdint>

#include "support/fuzz_check.hpp"

namespace torvix::fuzz {

std::string xz_packed(std::string_view bytes) {
    std::string packed(lzma_stream_buffer_bound(bytes.size()), '\0');
    std::size_t packed_size = 0;
    // Preset 0: inputs are small and the fuzzer's time is better spent elsewhere.
    const lzma_ret result =
        lzma_easy_buffer_encode(0, LZMA_CHECK_CRC32, nullptr, reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                bytes.size(), reinterpret_cast<std::uint8_t*>(packed.data()), &packed_size,
                                packed.size());
    if (result != LZMA_OK) fail("xz packing failed");
    // Only the first packed_size bytes were written; the NUL filling after them must not follow
    // the stream.
    packed.resize(packed_size);
    return packed;
}

}  // namespace torvix::fuzz
