#pragma once

#include <string>
#include <string_view>

namespace torvix {

// Text from the catalogue must never drive a terminal. The characters that could are the C0
// controls other than line feed and tab, DEL and the C1 controls (U+0080 to U+009F).
[[nodiscard]] bool is_terminal_control(char32_t code_point);

// The text without those characters; everything else, invalid bytes included, is kept.
[[nodiscard]] std::string strip_terminal_controls(std::string_view text);

// The text with each of those characters, and each byte that is not valid UTF-8 (which a
// terminal in an 8-bit mode may take for a C1 control), shown as U+FFFD.
[[nodiscard]] std::string show_terminal_controls(std::string_view text);

}  // namespace torvix
