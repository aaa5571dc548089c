/*
 * Passes body chunks to the target sink, through a gzip decoder when the response is marked
 * gzip-encoded, a choice made once, at the first write or the finish.
 */
#include "common/internet/response_body_sink.hpp"

#include "common/internet/http_response.hpp"

namespace torvix {

ResponseBodySink::ResponseBodySink(IContentSink& target, std::uint64_t max_content_size)
    : target_(target), max_content_size_(max_content_size) {}

void ResponseBodySink::start() {
    started_ = true;
    if (response_ != nullptr && response_->is_gzip_encoded()) decoder_.emplace(target_, max_content_size_);
}

std::optional<std::string> ResponseBodySink::try_write(std::string_view data) {
    if (!started_) start();
    if (!decoder_) return target_.try_write(data);
    auto error = decoder_->try_feed(data);
    // Reporting no error here keeps the remaining chunks coming; other decoder failures are
    // returned at once.
    if (error && decoder_->failure() == GzipStreamDecoder::Failure::DATA) return std::nullopt;
    return error;
}

std::optional<std::string> ResponseBodySink::try_finish() {
    // With an empty body no write came first, so the decoding choice is made here.
    if (!started_) start();
    return decoder_ ? decoder_->try_finish() : std::nullopt;
}

std::optional<std::uint64_t> ResponseBodySink::decompressed_size() const {
    return decoder_ ? std::optional<std::uint64_t>(decoder_->output_size()) : std::nullopt;
}

}  // namespace torvix
