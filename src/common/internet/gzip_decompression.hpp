#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "common/internet/content_sink.hpp"

namespace torvix {

// Decompresses gzip data (one or more members, as concatenated files are). On failure returns
// nothing and sets `error` to the decompressor's reason; output that would pass `max_size`
// bytes is a failure as soon as it appears, so memory stays near the limit whatever comes in.
std::optional<std::string> try_decompress_gzip(std::string_view compressed, std::uint64_t max_size,
                                               std::string& error);

// The most bytes a gzip stream of at most `max_size` decompressed bytes can take: incompressible
// data grows a little under compression, and the header may carry a name.
std::uint64_t gzip_size_bound(std::uint64_t max_size);

// Decompresses gzip data that arrives in pieces, handing the output to a sink as it appears, so
// that neither side is ever held whole. The first failure ends the work; it stays reported.
class GzipStreamDecoder {
public:
    enum class Failure {
        NONE,
        // The data is not gzip, or is damaged.
        DATA,
        // The output would pass its limit.
        SIZE_LIMIT,
        // The sink refused the output.
        OUTPUT,
    };

    GzipStreamDecoder(IContentSink& output, std::uint64_t max_size);
    ~GzipStreamDecoder();
    GzipStreamDecoder(const GzipStreamDecoder&) = delete;
    GzipStreamDecoder& operator=(const GzipStreamDecoder&) = delete;

    // The reason when the data cannot be decompressed or its output taken.
    std::optional<std::string> try_feed(std::string_view compressed);
    // The compressed data has ended: a failure unless it ended with a whole member (or was empty).
    std::optional<std::string> try_finish();

    [[nodiscard]] std::uint64_t output_size() const { return output_size_; }
    [[nodiscard]] Failure failure() const { return failure_; }

private:
    struct Stream;

    std::optional<std::string> fail(Failure kind, std::string reason);

    IContentSink& output_;
    std::uint64_t max_size_;
    std::unique_ptr<Stream> stream_;
    std::uint64_t output_size_ = 0;
    bool has_input_ = false;
    bool member_ended_ = false;
    Failure failure_ = Failure::NONE;
    std::string failure_reason_;
};

}  // namespace torvix
