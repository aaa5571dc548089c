#include "common/internet/gzip_decompression.hpp"

#include <zlib.h>

#include <array>
#include <limits>

#include "common/internet/scrape_result.hpp"

namespace torvix {
namespace {

// Owns a zlib stream set up for gzip framing only.
class GzipInflater {
public:
    GzipInflater() { status_ = inflateInit2(&stream_, 16 + MAX_WBITS); }
    ~GzipInflater() {
        if (status_ == Z_OK) inflateEnd(&stream_);
    }
    GzipInflater(const GzipInflater&) = delete;
    GzipInflater& operator=(const GzipInflater&) = delete;

    [[nodiscard]] int init_status() const { return status_; }
    z_stream& stream() { return stream_; }

private:
    z_stream stream_{};
    int status_ = Z_STREAM_ERROR;
};

std::string reason_of(const z_stream& stream, int code) {
    if (stream.msg != nullptr) return stream.msg;
    return zError(code);
}

}  // namespace

std::optional<std::string> try_decompress_gzip(std::string_view compressed, std::uint64_t max_size,
                                               std::string& error) {
    if (compressed.empty()) return std::string();
    GzipInflater inflater;
    if (inflater.init_status() != Z_OK) {
        error = zError(inflater.init_status());
        return std::nullopt;
    }
    z_stream& stream = inflater.stream();
    std::string output;
    std::array<unsigned char, 65536> buffer{};
    std::string_view remaining = compressed;
    bool member_ended = false;
    while (!remaining.empty()) {
        const auto chunk = std::min<std::size_t>(remaining.size(), std::numeric_limits<uInt>::max());
        // zlib does not write through next_in; its interface merely lacks const.
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(remaining.data()));
        stream.avail_in = static_cast<uInt>(chunk);
        member_ended = false;
        int code = Z_OK;
        do {
            stream.next_out = buffer.data();
            stream.avail_out = static_cast<uInt>(buffer.size());
            code = inflate(&stream, Z_NO_FLUSH);
            if (code != Z_OK && code != Z_STREAM_END && code != Z_BUF_ERROR) {
                error = reason_of(stream, code);
                return std::nullopt;
            }
            const std::size_t produced = buffer.size() - stream.avail_out;
            if (produced > max_size - output.size()) {
                error = size_limit_message("Decompressed data", max_size);
                return std::nullopt;
            }
            output.append(reinterpret_cast<const char*>(buffer.data()), produced);
            if (code == Z_STREAM_END) {
                member_ended = true;
                break;
            }
            if (code == Z_BUF_ERROR && stream.avail_in == 0) break;
        } while (stream.avail_in > 0 || stream.avail_out == 0);
        remaining.remove_prefix(chunk - stream.avail_in);
        if (member_ended && !remaining.empty()) {
            // Another member follows, as in concatenated gzip files.
            inflateReset(&stream);
        }
    }
    if (!member_ended) {
        error = "compressed data ended before the end of the gzip stream";
        return std::nullopt;
    }
    return output;
}

std::uint64_t gzip_size_bound(std::uint64_t max_size) {
    // Stored blocks cost 5 bytes in 65,535; an eighth more is far beyond that, and the rest
    // leaves room for the header's optional fields and the trailer.
    constexpr std::uint64_t HEADER_AND_TRAILER = 4096;
    const std::uint64_t growth = max_size / 8 + HEADER_AND_TRAILER;
    return max_size > std::numeric_limits<std::uint64_t>::max() - growth ? std::numeric_limits<std::uint64_t>::max()
                                                                         : max_size + growth;
}

}  // namespace torvix
