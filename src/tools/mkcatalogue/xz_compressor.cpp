/*
 * Compresses a whole buffer in memory with liblzma's multi-threaded encoder and returns the
 * finished xz stream.
 */
#include "tools/mkcatalogue/xz_compressor.hpp"

#include <lzma.h>

#include <stdexcept>

namespace torvix::mkcatalogue {

std::string compress_xz(std::string_view data, std::uint32_t threads, std::uint32_t preset) {
    lzma_stream stream = LZMA_STREAM_INIT;
    lzma_mt options{};
    // liblzma refuses zero threads, so zero is taken as one.
    options.threads = threads == 0 ? 1 : threads;
    options.preset = preset;
    options.check = LZMA_CHECK_CRC64;
    // Blocks of a few MB keep both cores busy when unpacking, at a small cost in ratio.
    options.block_size = std::uint64_t{8} << 20;
    if (lzma_stream_encoder_mt(&stream, &options) != LZMA_OK) throw std::runtime_error("Cannot start xz encoder");
    std::string out(lzma_stream_buffer_bound(data.size()), '\0');
    stream.next_in = reinterpret_cast<const std::uint8_t*>(data.data());
    stream.avail_in = data.size();
    stream.next_out = reinterpret_cast<std::uint8_t*>(out.data());
    stream.avail_out = out.size();
    // All the input is already there, so every call passes LZMA_FINISH; the loop ends with
    // LZMA_STREAM_END or an error.
    lzma_ret code = LZMA_OK;
    while (code == LZMA_OK) code = lzma_code(&stream, LZMA_FINISH);
    out.resize(out.size() - stream.avail_out);
    // Comes before the check so that the encoder is released on the throwing path too.
    lzma_end(&stream);
    if (code != LZMA_STREAM_END) throw std::runtime_error("xz compression failed");
    return out;
}

}  // namespace torvix::mkcatalogue
