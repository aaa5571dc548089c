#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string_view>
#include <thread>

#include "client/database/padded_buffer.hpp"
#include "client/database/unpack_plan.hpp"

namespace torvix {

// Unpacks a single xz stream on a thread of its own into a buffer sized from the stream's index,
// so that its text can be read while later blocks are still being unpacked. Bytes below
// `available` are final and never written again. Any problem (another kind of input, a size
// that disagrees with the index, corrupt data) only ends the stream as failed: the caller then
// unpacks again with decompress_xz, which names the problem.
class StreamingXzDecompressor {
public:
    struct Progress {
        std::size_t available = 0;
        bool finished = false;
        bool succeeded = false;
    };

    // Starts unpacking; the compressed bytes must outlive the object.
    explicit StreamingXzDecompressor(std::string_view compressed);
    ~StreamingXzDecompressor();
    StreamingXzDecompressor(const StreamingXzDecompressor&) = delete;
    StreamingXzDecompressor& operator=(const StreamingXzDecompressor&) = delete;

    // Waits until more than `available` bytes are ready or the stream has finished.
    [[nodiscard]] Progress wait_for_more_than(std::size_t available);
    // Waits for the end of the stream.
    [[nodiscard]] Progress wait_until_finished();

    // The output; only the bytes below the last reported `available` may be read (together
    // with the padding after them once the stream has finished).
    [[nodiscard]] PaddedBuffer& buffer() { return buffer_; }

private:
    void unpack(std::string_view compressed);
    void publish(std::size_t available, bool finished, bool succeeded);

    UnpackPlan plan_;
    PaddedBuffer buffer_;
    std::mutex mutex_;
    std::condition_variable changed_;
    Progress progress_;
    std::thread worker_;
};

}  // namespace torvix
