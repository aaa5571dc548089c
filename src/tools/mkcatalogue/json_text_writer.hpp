#pragma once

#include <string>
#include <string_view>

namespace torvix::mkcatalogue {

// Appends a JSON string literal. With `ascii_only`, every non-ASCII code point is written as a
// \u escape (a surrogate pair beyond the basic plane), as ASCII-only JSON writers do.
void append_json_string(std::string& out, std::string_view text, bool ascii_only);

}  // namespace torvix::mkcatalogue
