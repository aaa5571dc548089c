#pragma once

#include <string>
#include <string_view>

namespace torvix {

// Element content: "&", "<" and ">" replaced by their entities; quotes stay.
[[nodiscard]] std::string escape_html(std::string_view text);
// Attribute values: as element content, and double quotes as "&quot;".
[[nodiscard]] std::string escape_html_attribute(std::string_view text);
// Every line of the text, empty ones included, in its own <div>.
[[nodiscard]] std::string html_paragraphs(std::string_view text);

}  // namespace torvix
