/*
 * Builds up one HTTP response from the header lines and body slices that a transport hands over. A
 * status line starts a fresh head, and the blank line after a final status fixes the body limit
 * and may start progress reports. From then on, body data is counted against that limit and, for a
 * 200, stored or passed to the sink. The first limit or sink error sticks: later lines and data
 * are ignored, and the transport is expected to check stop_reason after each call.
 */
#include "common/internet/http_response.hpp"

#include <cctype>

#include "common/internet/gzip_decompression.hpp"

namespace torvix {
namespace {

// The result is a view into the caller's text and lives no longer than that text.
std::string_view trimmed(std::string_view text) {
    const auto is_space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
    return text;
}

std::string lower_ascii(std::string_view text) {
    std::string lowered(text);
    // The cast to unsigned char matters: std::tolower is undefined for negative values other than
    // EOF.
    for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lowered;
}

std::optional<std::uint64_t> parse_length(std::string_view text) {
    // Eighteen digits always fit in 64 bits, so the loop cannot overflow. Longer numbers, signs
    // and joined values such as "5, 5" count as no length at all.
    if (text.empty() || text.size() > 18) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return value;
}

}  // namespace

HttpResponse::HttpResponse(const ScrapeProgressCallback& progress_callback, std::uint64_t max_content_size,
                           IContentSink* body_sink)
    : progress_callback_(progress_callback), max_content_size_(max_content_size), body_sink_(body_sink) {}

void HttpResponse::on_header_line(std::string_view line) {
    if (stop_reason()) return;
    // Trailers of a chunked body count too.
    head_size_ += line.size();
    // The size is not reset by a new status line, so informational heads, the final head and
    // trailers share one limit.
    if (head_size_ > MAX_HEAD_SIZE) {
        limit_error_ = size_limit_message("Response head", MAX_HEAD_SIZE);
        return;
    }
    // Trailers are counted above but must not change the headers of a finished head.
    if (head_complete_) return;
    const std::string_view content = trimmed(line);
    if (line.starts_with("HTTP/")) {
        // A new head begins (after an informational one): "HTTP/1.1 404 Not Found".
        headers_.clear();
        status_ = 0;
        reason_.clear();
        const auto first_space = content.find(' ');
        const std::string_view after_version =
            first_space == std::string_view::npos ? std::string_view{} : trimmed(content.substr(first_space));
        const auto second_space = after_version.find(' ');
        // For "404 Not Found" the status goes 4, 40, 404. The check against 999 stops overlong
        // digit runs, so the value stays below 10,000 and cannot overflow.
        for (const char c : after_version.substr(0, second_space)) {
            if (c < '0' || c > '9' || status_ > 999) break;
            status_ = status_ * 10 + (c - '0');
        }
        if (second_space != std::string_view::npos) reason_ = std::string(trimmed(after_version.substr(second_space)));
        return;
    }
    if (content.empty()) {
        // The blank line after a 1xx head does not start the body; the next status line clears
        // what that head left.
        if (status_ >= 200) begin_body();
        return;
    }
    const auto colon = content.find(':');
    if (colon == std::string_view::npos) return;
    const std::string name = lower_ascii(trimmed(content.substr(0, colon)));
    const std::string_view value = trimmed(content.substr(colon + 1));
    if (std::string* existing = headers_.try_get(name)) {
        *existing += ", ";
        *existing += value;
    } else {
        headers_.set(name, std::string(value));
    }
}

void HttpResponse::begin_body() {
    head_complete_ = true;
    // Until this is set the limit is 0, so body data that comes before a finished head is refused.
    // For gzip, a content limit of 8,000 bytes allows 13,096 on the wire.
    max_body_size_ = is_gzip_encoded() ? gzip_size_bound(max_content_size_) : max_content_size_;
    const auto length = declared_length();
    // An oversized response is refused by its declared length, before any of its body is taken.
    // One without a usable length is caught in on_body_data.
    if (length && *length > max_body_size_) {
        limit_error_ = size_limit_message("Response", max_body_size_);
        return;
    }
    // Progress needs a known, positive total, so a 200 without one is received with no reports
    // from here.
    if (status_ != 200 || !progress_callback_) return;
    if (length && *length > 0) {
        progress_.emplace(*length, progress_callback_);
        progress_->start();
    }
}

void HttpResponse::on_body_data(std::string_view data) {
    if (stop_reason()) return;
    // Counted before it is kept, so that no more than the limit is ever held.
    if (data.size() > max_body_size_ - body_size_) {
        // The whole slice is refused, not cut to fit, and body_size_ stays as it was.
        limit_error_ = size_limit_message("Response", max_body_size_);
        return;
    }
    body_size_ += data.size();
    // Only a successful body is kept; others are read to keep the connection usable.
    if (status_ != 200) return;
    if (body_sink_ == nullptr) {
        body_ += data;
    } else if (auto error = body_sink_->try_write(data)) {
        sink_error_ = std::move(error);
        return;
    }
    // Counts bytes as received, still compressed if they are, to match the declared length that
    // set the total.
    if (progress_) progress_->add_received(data.size());
}

void HttpResponse::on_body_end() {
    if (progress_) progress_->finish();
}

std::optional<std::string> HttpResponse::header(std::string_view name) const {
    if (const std::string* value = headers_.try_get(lower_ascii(name))) return *value;
    return std::nullopt;
}

bool HttpResponse::is_gzip_encoded() const {
    const auto encoding = header("Content-Encoding");
    // A search within the value, so that "x-gzip" or a list containing gzip counts too.
    return encoding && encoding->find("gzip") != std::string::npos;
}

std::optional<std::uint64_t> HttpResponse::declared_length() const {
    const auto value = header("Content-Length");
    return value ? parse_length(*value) : std::nullopt;
}

}  // namespace torvix
