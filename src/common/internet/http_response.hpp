#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "common/internet/download_progress.hpp"
#include "common/internet/scrape_result.hpp"
#include "common/util/insertion_ordered_map.hpp"

namespace torvix {

// Collects one HTTP response as it arrives, line by line and then slice by slice: the status,
// the headers, and for a 200 the body with its progress reports.
class HttpResponse {
public:
    // `progress_callback` must outlive this object.
    explicit HttpResponse(const ScrapeProgressCallback& progress_callback);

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
    std::string take_body() { return std::move(body_); }

    // An error raised by the progress callback while the transfer ran; it is kept here because
    // it must not unwind through the transport's C code.
    std::exception_ptr callback_error;

private:
    void begin_body();

    const ScrapeProgressCallback& progress_callback_;
    bool head_complete_ = false;
    int status_ = 0;
    std::string reason_;
    InsertionOrderedMap<std::string, std::string> headers_;
    std::string body_;
    std::optional<DownloadProgress> progress_;
};

}  // namespace torvix
