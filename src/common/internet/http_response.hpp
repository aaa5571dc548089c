#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "common/internet/download_progress.hpp"
#include "common/internet/scrape_result.hpp"
#include "common/internet/url_scraper.hpp"
#include "common/util/insertion_ordered_map.hpp"

namespace torvix {

// Collects one HTTP response as it arrives, line by line and then slice by slice: the status,
// the headers, and for a 200 the body with its progress reports. A head or body that passes its
// limit is not taken further; `limit_error` then says why, and the transfer must stop.
class HttpResponse {
public:
    // Far more than any real response head needs.
    static constexpr std::uint64_t MAX_HEAD_SIZE = 256 * 1024;

    // `progress_callback` must outlive this object. The body may hold `max_content_size` bytes,
    // or as many as gzip could take for that much when it comes gzip-encoded.
    explicit HttpResponse(const ScrapeProgressCallback& progress_callback,
                          std::uint64_t max_content_size = MAX_DOCUMENT_SIZE);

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
    // The length that the head declares, when it declares one that parses.
    [[nodiscard]] std::optional<std::uint64_t> declared_length() const;
    [[nodiscard]] const std::string& body() const { return body_; }
    [[nodiscard]] const std::optional<std::string>& limit_error() const { return limit_error_; }
    std::string take_body() { return std::move(body_); }

    // An error raised by the progress callback while the transfer ran; it is kept here because
    // it must not unwind through the transport's C code.
    std::exception_ptr callback_error;

private:
    void begin_body();

    const ScrapeProgressCallback& progress_callback_;
    std::uint64_t max_content_size_;
    std::uint64_t head_size_ = 0;
    // Largest body accepted on the wire, set when the head is complete.
    std::uint64_t max_body_size_ = 0;
    std::uint64_t body_size_ = 0;
    std::optional<std::string> limit_error_;
    bool head_complete_ = false;
    int status_ = 0;
    std::string reason_;
    InsertionOrderedMap<std::string, std::string> headers_;
    std::string body_;
    std::optional<DownloadProgress> progress_;
};

}  // namespace torvix
