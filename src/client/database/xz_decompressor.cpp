#include "client/database/xz_decompressor.hpp"

#include <lzma.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

namespace torvix {

namespace {

constexpr std::uint8_t XZ_MAGIC[6] = {0xFD, '7', 'z', 'X', 'Z', 0x00};

std::string_view reason_of(lzma_ret code) {
    switch (code) {
        case LZMA_MEM_ERROR: return "Memory allocation failed";
        case LZMA_MEMLIMIT_ERROR: return "Memory usage limit exceeded";
        case LZMA_FORMAT_ERROR: return "Input format not supported by decoder";
        case LZMA_OPTIONS_ERROR: return "Invalid or unsupported options";
        case LZMA_DATA_ERROR: return "Corrupt input data";
        case LZMA_BUF_ERROR: return UNPACK_CUT_SHORT_REASON;
        case LZMA_UNSUPPORTED_CHECK: return "Unsupported integrity check";
        default: return "Internal error";
    }
}

[[noreturn]] void fail(lzma_ret code) { throw UnpackError(std::string{reason_of(code)}); }

struct LzmaStream {
    lzma_stream stream = LZMA_STREAM_INIT;
    ~LzmaStream() { lzma_end(&stream); }
};

bool is_xz(std::string_view bytes) {
    return bytes.size() >= sizeof XZ_MAGIC && std::memcmp(bytes.data(), XZ_MAGIC, sizeof XZ_MAGIC) == 0;
}

// What a single xz stream's index says: the uncompressed size (0 when it cannot be told cheaply),
// which lets the output be allocated once, and the number of blocks.
struct XzLayout {
    std::uint64_t uncompressed_size = 0;
    std::uint64_t block_count = 0;
};

XzLayout read_xz_layout(std::string_view bytes) {
    if (bytes.size() < 2 * LZMA_STREAM_HEADER_SIZE) return {};
    const auto* end = reinterpret_cast<const std::uint8_t*>(bytes.data() + bytes.size());
    lzma_stream_flags footer;
    if (lzma_stream_footer_decode(&footer, end - LZMA_STREAM_HEADER_SIZE) != LZMA_OK) return {};
    const std::uint64_t index_size = footer.backward_size;
    if (index_size + 2 * LZMA_STREAM_HEADER_SIZE > bytes.size()) return {};
    lzma_index* index = nullptr;
    std::uint64_t memlimit = std::numeric_limits<std::uint64_t>::max();
    std::size_t position = 0;
    const auto* index_start = end - LZMA_STREAM_HEADER_SIZE - index_size;
    if (lzma_index_buffer_decode(&index, &memlimit, nullptr, index_start, &position, index_size) != LZMA_OK) {
        return {};
    }
    const XzLayout layout{lzma_index_uncompressed_size(index), lzma_index_block_count(index)};
    const std::uint64_t file_size = lzma_index_file_size(index);
    lzma_index_end(index, nullptr);
    // Only trust it when this one stream is the whole input.
    if (file_size != bytes.size()) return {};
    return layout;
}

// LZMA-alone headers carry the uncompressed size, all ones when unknown.
std::uint64_t alone_size_hint(std::string_view bytes) {
    if (bytes.size() < 13) return 0;
    std::uint64_t size = 0;
    for (int i = 12; i >= 5; --i) size = (size << 8) | static_cast<std::uint8_t>(bytes[static_cast<std::size_t>(i)]);
    return size == std::numeric_limits<std::uint64_t>::max() ? 0 : size;
}

void init_decoder(lzma_stream& stream, bool xz, unsigned thread_count) {
    if (xz && thread_count > 1) {
        lzma_mt options{};
        options.flags = LZMA_CONCATENATED;
        options.threads = thread_count;
        options.memlimit_threading = std::numeric_limits<std::uint64_t>::max();
        options.memlimit_stop = std::numeric_limits<std::uint64_t>::max();
        const lzma_ret code = lzma_stream_decoder_mt(&stream, &options);
        if (code != LZMA_OK) fail(code);
        return;
    }
    // One thread unless asked: the tease file is unpacked while the other core builds teases.
    const lzma_ret code =
        xz ? lzma_stream_decoder(&stream, std::numeric_limits<std::uint64_t>::max(), LZMA_CONCATENATED)
           // The automatic decoder checks LZMA-alone headers strictly, so that text which merely
           // happens to parse as a header is refused instead of decoded into garbage.
           : lzma_auto_decoder(&stream, std::numeric_limits<std::uint64_t>::max(), 0);
    if (code != LZMA_OK) fail(code);
}

}  // namespace

std::optional<std::uint64_t> try_get_xz_uncompressed_size(std::string_view compressed) {
    if (!is_xz(compressed)) return std::nullopt;
    const XzLayout layout = read_xz_layout(compressed);
    if (layout.block_count == 0) return std::nullopt;
    return layout.uncompressed_size;
}

PaddedBuffer decompress_xz(std::string_view compressed, unsigned thread_count) {
    const bool xz = is_xz(compressed);
    const XzLayout layout = xz ? read_xz_layout(compressed) : XzLayout{};
    const std::uint64_t hint = xz ? layout.uncompressed_size : alone_size_hint(compressed);
    // Hints come from the input; never let a bad one reserve absurd amounts up front.
    const std::uint64_t sane_hint = std::min<std::uint64_t>(hint, std::uint64_t{64} * compressed.size() + 4096);
    PaddedBuffer output(static_cast<std::size_t>(sane_hint > 0 ? sane_hint : 4 * compressed.size() + 4096));

    LzmaStream holder;
    lzma_stream& stream = holder.stream;
    const unsigned threads = layout.block_count > 1 ? thread_count : 1;
    init_decoder(stream, xz, threads);
    // The threaded decoder works side by side only when handed the output a piece at a time;
    // given all of it at once it unpacks on the calling thread alone.
    const std::size_t step = threads > 1 ? std::size_t{1} << 20 : std::numeric_limits<std::size_t>::max();
    stream.next_in = reinterpret_cast<const std::uint8_t*>(compressed.data());
    stream.avail_in = compressed.size();
    std::size_t written = 0;
    while (true) {
        if (written == output.capacity()) output.reserve(output.capacity() + output.capacity() / 2 + 4096);
        stream.next_out = reinterpret_cast<std::uint8_t*>(output.data() + written);
        const std::size_t room = std::min(step, output.capacity() - written);
        stream.avail_out = room;
        const lzma_ret code = lzma_code(&stream, LZMA_FINISH);
        written += room - stream.avail_out;
        if (code == LZMA_STREAM_END) break;
        if (code == LZMA_OK) continue;
        // No progress for want of output space is not an error: grow and go on.
        if (code == LZMA_BUF_ERROR && written == output.capacity()) continue;
        fail(code);
    }
    output.set_size(written);
    return output;
}

}  // namespace torvix
