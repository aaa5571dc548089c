#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/internet/content_sink.hpp"
#include "common/internet/gzip_decompression.hpp"

namespace torvix {

class HttpResponse;

// Takes the body of a successful response as it arrives and hands it on to the caller's sink,
// decompressed when the response says it is gzip-encoded, so that neither form is ever held
// whole. Data that is not valid gzip is still read to its end, as a whole body would be, and
// fails only at the finish; output past its limit, or refused by the sink, fails at once.
class ResponseBodySink final : public IContentSink {
public:
    // `target` must outlive this object.
    ResponseBodySink(IContentSink& target, std::uint64_t max_content_size);

    // The response whose headers decide the decoding; it must outlive this object, and be set
    // before any data arrives.
    void watch(const HttpResponse& response) { response_ = &response; }

    [[nodiscard]] std::optional<std::string> try_write(std::string_view data) override;
    // The body has ended: why it cannot be used, or nothing.
    [[nodiscard]] std::optional<std::string> try_finish();
    // The decompressed size, when the body was gzip-encoded.
    [[nodiscard]] std::optional<std::uint64_t> decompressed_size() const;

private:
    void start();

    IContentSink& target_;
    std::uint64_t max_content_size_;
    const HttpResponse* response_ = nullptr;
    bool started_ = false;
    std::optional<GzipStreamDecoder> decoder_;
};

}  // namespace torvix
