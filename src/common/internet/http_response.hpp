#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "common/internet/content_sink.hpp"
#include "common/internet/download_progress.hpp"
#include "common/internet/scrape_result.hpp"
#include "common/internet/url_scraper.hpp"
#include "common/util/insertion_ordered_map.hpp"

namespace torvix {

// Collects one HTTP response as it arrives, line by line and then slice by slice: the status,
// the headers, and for a 200 the body with its progress reports. The body goes to the sink when
// one is given, else it is kept here. A head or body that passes its limit is not taken further;
// `limit_error` then says why, and the transfer must stop, as it must when the sink fails.
class HttpResponse {
public:
    // Far more than any real response head needs.
    static constexpr std::uint64_t MAX_HEAD_SIZE = 256 * 1024;

    // `progress_callback` must outlive this object. The body may hold `max_content_size` bytes,
    // or as many as gzip could take for that much when it comes gzip-encoded.
    // `body_sink`, when given, must outlive this object as well.
    explicit HttpResponse(const ScrapeProgressCallback& progress_callback,
                          std::uint64_t max_content_size = MAX_DOCUMENT_SIZE, IContentSink* body_sink = nullptr);

    // One line of the head, with its line ending. An informational (1xx) head is discarded.
    void on_header_line(std::string_view line);
    void on_body_data(std::string_view data);
    // The body arrived in full.
    void on_body_end();

    [[nodiscard]] bool head_complete() const { return head_complete_; }
    [[nodiscard]] int status() const { return status_; }
    [[nodiscard]] const std::string& reason() const { return reason_; }
    // Value of a header by case-insensitive name; repeated headers are joined with ", ".
    [[nodiscard]] std::optional<std::string> header(std::string_view name) const;
    // Whether the Content-Encoding header names gzip.
    [[nodiscard]] bool is_gzip_encoded() const;
    // The length that the head declares, when it declares one that parses.
    [[nodiscard]] std::optional<std::uint64_t> declared_length() const;
    // The body kept here (none when it went to a sink).
    [[nodiscard]] const std::string& body() const { return body_; }
    // Bytes of the body received so far, as they came over the wire.
    [[nodiscard]] std::uint64_t body_size() const { return body_size_; }
    [[nodiscard]] const std::optional<std::string>& limit_error() const { return limit_error_; }
    // Why the sink refused the body.
    [[nodiscard]] const std::optional<std::string>& sink_error() const { return sink_error_; }
    // Why the transfer must stop: a limit or the sink.
    [[nodiscard]] const std::optional<std::string>& stop_reason() const {
        return limit_error_ ? limit_error_ : sink_error_;
    }
    std::string take_body() { return std::move(body_); }

    // An error raised by the progress callback while the transfer ran; it is kept here because
    // it must not unwind through the transport's C code.
    std::exception_ptr callback_error;

private:
    void begin_body();

    const ScrapeProgressCallback& progress_callback_;
    std::uint64_t max_content_size_;
    IContentSink* body_sink_;
    std::uint64_t head_size_ = 0;
    // Largest body accepted on the wire, set when the head is complete.
    std::uint64_t max_body_size_ = 0;
    std::uint64_t body_size_ = 0;
    std::optional<std::string> limit_error_;
    std::optional<std::string> sink_error_;
    bool head_complete_ = false;
    int status_ = 0;
    std::string reason_;
    InsertionOrderedMap<std::string, std::string> headers_;
    std::string body_;
    std::optional<DownloadProgress> progress_;
};

}  // namespace torvix
