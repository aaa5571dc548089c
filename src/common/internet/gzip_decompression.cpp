/*
 * Inflates gzip data with zlib block by block and passes the output to a sink, under a limit on
 * its total size. Pieces go to try_feed in order, then try_finish tells a whole stream from one
 * cut short. The first failure is stored, and later calls return it without touching zlib again.
 * try_decompress_gzip runs both steps over one buffer, while gzip_size_bound turns a limit on
 * output into one on compressed input.
 */
#include "common/internet/gzip_decompression.hpp"

#include <zlib.h>

#include <limits>
#include <vector>

#include "common/internet/scrape_result.hpp"

namespace torvix {
namespace {

constexpr std::size_t OUTPUT_BLOCK_SIZE = 65536;

// zlib leaves msg null for some codes; zError then gives the general text for the code.
std::string reason_of(const z_stream& stream, int code) {
    if (stream.msg != nullptr) return stream.msg;
    return zError(code);
}

}  // namespace

// A zlib stream set up for gzip framing only, with its output block.
struct GzipStreamDecoder::Stream {
    // Adding 16 to the window bits makes zlib accept gzip headers alone. The stream must stay
    // declared before status, whose initialiser already uses it.
    Stream() : status(inflateInit2(&stream, 16 + MAX_WBITS)), block(OUTPUT_BLOCK_SIZE) {}
    ~Stream() {
        if (status == Z_OK) inflateEnd(&stream);
    }
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    z_stream stream{};
    int status;
    std::vector<unsigned char> block;
};

GzipStreamDecoder::GzipStreamDecoder(IContentSink& output, std::uint64_t max_size)
    : output_(output), max_size_(max_size), stream_(std::make_unique<Stream>()) {
    // A constructor cannot return the reason, so it is stored for the first try_feed or try_finish
    // to return.
    if (stream_->status != Z_OK) static_cast<void>(fail(Failure::DATA, zError(stream_->status)));
}

GzipStreamDecoder::~GzipStreamDecoder() = default;

std::optional<std::string> GzipStreamDecoder::fail(Failure kind, std::string reason) {
    failure_ = kind;
    failure_reason_ = std::move(reason);
    return failure_reason_;
}

std::optional<std::string> GzipStreamDecoder::try_feed(std::string_view compressed) {
    if (failure_ != Failure::NONE) return failure_reason_;
    z_stream& stream = stream_->stream;
    std::vector<unsigned char>& block = stream_->block;
    while (!compressed.empty()) {
        has_input_ = true;
        // The reset waits for further input, so that member_ended_ still holds when try_finish
        // follows the last member.
        if (member_ended_) {
            // Another member follows, as in concatenated gzip files.
            inflateReset(&stream);
            member_ended_ = false;
        }
        // With a 32-bit uInt, a 5 GiB piece is taken as 4,294,967,295 bytes and then the other
        // 1,073,741,825.
        const auto chunk = std::min<std::size_t>(compressed.size(), std::numeric_limits<uInt>::max());
        // zlib does not write through next_in; its interface merely lacks const.
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
        stream.avail_in = static_cast<uInt>(chunk);
        // A block that came back full may mean that zlib holds more output, so the loop goes on
        // even when the input is used up.
        do {
            stream.next_out = block.data();
            stream.avail_out = static_cast<uInt>(block.size());
            const int code = inflate(&stream, Z_NO_FLUSH);
            // Z_BUF_ERROR only says that no progress was possible in this call; the data is not
            // damaged.
            if (code != Z_OK && code != Z_STREAM_END && code != Z_BUF_ERROR) {
                return fail(Failure::DATA, reason_of(stream, code));
            }
            const std::size_t produced = block.size() - stream.avail_out;
            // Subtracting cannot wrap, because output_size_ never passes max_size_. With a limit
            // of 100 and 90 bytes out, 10 more pass and 11 fail, before the sink sees them.
            if (produced > max_size_ - output_size_) {
                return fail(Failure::SIZE_LIMIT, size_limit_message("Decompressed data", max_size_));
            }
            output_size_ += produced;
            if (produced > 0) {
                if (auto error = output_.try_write({reinterpret_cast<const char*>(block.data()), produced})) {
                    return fail(Failure::OUTPUT, std::move(*error));
                }
            }
            if (code == Z_STREAM_END) {
                member_ended_ = true;
                break;
            }
            if (code == Z_BUF_ERROR && stream.avail_in == 0) break;
        } while (stream.avail_in > 0 || stream.avail_out == 0);
        // Drops only what zlib consumed. After the end of a member the rest stays, and the next
        // pass reads it as a new member.
        compressed.remove_prefix(chunk - stream.avail_in);
    }
    return std::nullopt;
}

std::optional<std::string> GzipStreamDecoder::try_finish() {
    if (failure_ != Failure::NONE) return failure_reason_;
    // Input that never came is accepted; input that stops inside a member is not.
    if (has_input_ && !member_ended_) {
        return fail(Failure::DATA, "compressed data ended before the end of the gzip stream");
    }
    return std::nullopt;
}

std::optional<std::string> try_decompress_gzip(std::string_view compressed, std::uint64_t max_size,
                                               std::string& error) {
    StringContentSink output;
    GzipStreamDecoder decoder(output, max_size);
    auto failure = decoder.try_feed(compressed);
    if (!failure) failure = decoder.try_finish();
    if (failure) {
        error = std::move(*failure);
        return std::nullopt;
    }
    return output.take();
}

std::uint64_t gzip_size_bound(std::uint64_t max_size) {
    // Stored blocks cost 5 bytes in 65,535; an eighth more is far beyond that, and the rest
    // leaves room for the header's optional fields and the trailer.
    constexpr std::uint64_t HEADER_AND_TRAILER = 4096;
    // For 8,000 bytes the growth is 1,000 + 4,096, which gives a bound of 13,096. Near the top of
    // the range the result stays at the maximum instead of wrapping.
    const std::uint64_t growth = max_size / 8 + HEADER_AND_TRAILER;
    return max_size > std::numeric_limits<std::uint64_t>::max() - growth ? std::numeric_limits<std::uint64_t>::max()
                                                                         : max_size + growth;
}

}  // namespace torvix
