#include "client/database/streaming_xz_decompressor.hpp"

#include <lzma.h>

#include <algorithm>
#include <cstdint>
#include <new>

#include "common/system/processor_budget.hpp"

namespace torvix {

namespace {

// Small enough that the reader starts early and follows closely; large enough that waking it
// costs nothing next to the unpacking.
constexpr std::size_t STEP = std::size_t{1} << 20;

}  // namespace

StreamingXzDecompressor::StreamingXzDecompressor(std::string_view compressed) : plan_(plan_unpacking(compressed)) {
    const auto size = plan_.declared_size;
    // Sizes come from the input: never trust one that would be absurd for it.
    if (!plan_.is_xz || plan_.block_count == 0 || !size || *size == 0 ||
        *size > std::uint64_t{64} * compressed.size() + 4096 || *size > plan_.max_unpacked_size) {
        progress_.finished = true;
        return;
    }
    try {
        buffer_.reserve(static_cast<std::size_t>(*size));
    } catch (const std::bad_alloc&) {
        progress_.finished = true;
        return;
    }
    worker_ = std::thread([this, compressed] { unpack(compressed); });
}

StreamingXzDecompressor::~StreamingXzDecompressor() {
    if (worker_.joinable()) worker_.join();
}

void StreamingXzDecompressor::publish(std::size_t available, bool finished, bool succeeded) {
    {
        const std::lock_guard lock(mutex_);
        progress_ = Progress{available, finished, succeeded};
    }
    changed_.notify_all();
}

void StreamingXzDecompressor::unpack(std::string_view compressed) {
    lzma_stream stream = LZMA_STREAM_INIT;
    // The same decoder and flags as decompress_xz, so that both accept exactly the same input.
    // Two threads: the blocks then unpack side by side, and the system gives the reader building
    // teases whatever the unpacking leaves of the two cores.
    lzma_mt options{};
    options.flags = LZMA_CONCATENATED;
    options.threads = std::min(2U, usable_processor_count());
    options.memlimit_threading = plan_.memory_limit;
    options.memlimit_stop = plan_.memory_limit;
    if (lzma_stream_decoder_mt(&stream, &options) != LZMA_OK) {
        lzma_end(&stream);
        publish(0, true, false);
        return;
    }
    stream.next_in = reinterpret_cast<const std::uint8_t*>(compressed.data());
    stream.avail_in = compressed.size();
    const std::size_t capacity = buffer_.capacity();
    char* const output = buffer_.data();
    std::size_t written = 0;
    bool succeeded = false;
    while (true) {
        const std::size_t room = std::min(STEP, capacity - written);
        stream.next_out = reinterpret_cast<std::uint8_t*>(output + written);
        stream.avail_out = room;
        const lzma_ret code = lzma_code(&stream, LZMA_FINISH);
        written += room - stream.avail_out;
        if (code == LZMA_STREAM_END) {
            succeeded = written == capacity;
            break;
        }
        // Errors, and no progress for want of room (the index was wrong), end the stream; with
        // no room left the decoder still reads the index and footer up to the stream's end.
        if (code != LZMA_OK) break;
        if (room > stream.avail_out) publish(written, false, false);
    }
    lzma_end(&stream);
    if (succeeded) buffer_.set_size(written);
    publish(written, true, succeeded);
}

StreamingXzDecompressor::Progress StreamingXzDecompressor::wait_for_more_than(std::size_t available) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return progress_.finished || progress_.available > available; });
    return progress_;
}

StreamingXzDecompressor::Progress StreamingXzDecompressor::wait_until_finished() {
    Progress progress;
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return progress_.finished; });
        progress = progress_;
    }
    if (worker_.joinable()) worker_.join();
    return progress;
}

}  // namespace torvix
