#include "client/database/xz_decompressor.hpp"

#include <lzma.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>

#include "client/database/unpack_plan.hpp"

namespace torvix {

namespace {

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

[[noreturn]] void fail_too_large(std::uint64_t max_unpacked_size) {
    throw UnpackError(unpacked_size_limit_reason(max_unpacked_size));
}

void init_decoder(lzma_stream& stream, const UnpackPlan& plan, unsigned thread_count) {
    if (plan.is_xz && thread_count > 1) {
        lzma_mt options{};
        options.flags = LZMA_CONCATENATED;
        options.threads = thread_count;
        // Over this the decoder falls back to one thread; the result is the same.
        options.memlimit_threading = plan.memory_limit;
        options.memlimit_stop = plan.memory_limit;
        const lzma_ret code = lzma_stream_decoder_mt(&stream, &options);
        if (code != LZMA_OK) fail(code);
        return;
    }
    // One thread unless asked: the tease file is unpacked while the other core builds teases.
    const lzma_ret code =
        plan.is_xz ? lzma_stream_decoder(&stream, plan.memory_limit, LZMA_CONCATENATED)
                   // The automatic decoder checks LZMA-alone headers strictly, so that text which merely
                   // happens to parse as a header is refused instead of decoded into garbage.
                   : lzma_auto_decoder(&stream, plan.memory_limit, 0);
    if (code != LZMA_OK) fail(code);
}

PaddedBuffer unpack(std::string_view compressed, const UnpackPlan& plan, unsigned thread_count) {
    const std::uint64_t max_size = plan.max_unpacked_size;
    if (plan.declared_size && *plan.declared_size > max_size) fail_too_large(max_size);
    // One byte of room past the limit tells a stream that ends at the limit from one that goes on.
    const std::size_t max_capacity = static_cast<std::size_t>(max_size) + 1;
    // Declared sizes come from the input: never let a bad one reserve absurd amounts up front.
    const std::uint64_t first_guess = plan.declared_size.value_or(4 * compressed.size() + 4096);
    const std::uint64_t sane_guess = std::min<std::uint64_t>(first_guess, std::uint64_t{64} * compressed.size() + 4096);
    PaddedBuffer output(static_cast<std::size_t>(std::clamp<std::uint64_t>(sane_guess, 1, max_capacity)));

    LzmaStream holder;
    lzma_stream& stream = holder.stream;
    const unsigned threads = plan.block_count > 1 ? thread_count : 1;
    init_decoder(stream, plan, threads);
    // The threaded decoder works side by side only when handed the output a piece at a time;
    // given all of it at once it unpacks on the calling thread alone.
    const std::size_t step = threads > 1 ? std::size_t{1} << 20 : std::numeric_limits<std::size_t>::max();
    stream.next_in = reinterpret_cast<const std::uint8_t*>(compressed.data());
    stream.avail_in = compressed.size();
    std::size_t written = 0;
    while (true) {
        if (written == output.capacity()) {
            if (written > max_size) fail_too_large(max_size);
            output.reserve(std::min(max_capacity, output.capacity() + output.capacity() / 2 + 4096));
        }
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
    if (written > max_size) fail_too_large(max_size);
    output.set_size(written);
    return output;
}

}  // namespace

std::optional<std::uint64_t> try_get_xz_uncompressed_size(std::string_view compressed) {
    const UnpackPlan plan = plan_unpacking(compressed);
    if (!plan.is_xz || plan.block_count == 0) return std::nullopt;
    return plan.declared_size;
}

PaddedBuffer decompress_xz(std::string_view compressed, unsigned thread_count) {
    try {
        return unpack(compressed, plan_unpacking(compressed), thread_count);
    } catch (const std::bad_alloc&) {
        // Under a memory limit a large but legitimate file may not fit: that is its reason.
        fail(LZMA_MEM_ERROR);
    }
}

}  // namespace torvix
