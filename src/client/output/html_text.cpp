/*
 * Plain text is made fit for HTML by escaping, and text that is already markup is split into div
 * elements; the second step does not escape, so it has to come after the first.
 */
#include "client/output/html_text.hpp"

namespace torvix {

namespace {

// Reads each source character once, so an inserted entity is not escaped again: a<b & c becomes
// a&lt;b &amp; c.
std::string escape(std::string_view text, bool is_attribute) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += is_attribute ? "&quot;" : "\"";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

}  // namespace

std::string escape_html(std::string_view text) {
    return escape(text, false);
}

std::string escape_html_attribute(std::string_view text) {
    return escape(text, true);
}

std::string html_paragraphs(std::string_view text) {
    std::string paragraphs;
    // 11 is the length of one <div> and </div> pair, enough for text of a single line.
    paragraphs.reserve(text.size() + 11);
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        paragraphs += "<div>";
        paragraphs += text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        paragraphs += "</div>";
        if (end == std::string_view::npos) break;
        // After a final line feed, start equals the text size, and the next round adds an empty
        // div and ends.
        start = end + 1;
    }
    return paragraphs;
}

}  // namespace torvix
