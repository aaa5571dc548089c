#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace torvix {

// UTF-8 helpers. Text in the program is UTF-8; positions shown to the query language are
// counted in code points, so these convert between byte and code-point offsets.

inline constexpr char32_t REPLACEMENT_CHARACTER = 0xFFFD;

inline constexpr bool is_utf8_continuation_byte(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Decodes the code point that starts at byte `position` and advances `position` past it.
// An invalid or truncated sequence yields U+FFFD and advances by one byte.
char32_t decode_utf8(std::string_view text, std::size_t& position);

void append_utf8(std::string& text, char32_t code_point);

std::size_t code_point_count(std::string_view text);

// Byte offset of the code point with the given index; the text's size when past its end.
std::size_t byte_offset_of_code_point(std::string_view text, std::size_t code_point_index);

// Code-point index of the code point that holds the given byte offset.
inline std::size_t code_point_offset_of_byte(std::string_view text, std::size_t byte_offset) {
    return code_point_count(text.substr(0, byte_offset));
}

// The slice of `text` from code point `begin` up to code point `end` (half-open).
std::string_view code_point_slice(std::string_view text, std::size_t begin, std::size_t end);

// Per-code-point simple case mappings: they never change the number of code points, so
// spans found in the mapped text are spans of the original too.
char32_t to_lower_code_point(char32_t code_point);
char32_t to_upper_code_point(char32_t code_point);
std::string to_lower(std::string_view text);
std::string to_upper(std::string_view text);

// The code points outside ASCII whose lower-case mapping is in ASCII: capital I with dot above
// (to i) and the Kelvin sign (to k). Everywhere else ASCII and non-ASCII lower-case apart.
inline constexpr char32_t CODE_POINTS_LOWERING_INTO_ASCII[] = {0x0130, 0x212A};
// Whether the text holds one of them, encoded as UTF-8.
bool has_code_point_lowering_into_ascii(std::string_view text);

// Every code point whose lower-case mapping is the given one, in increasing order (none past
// U+1FFFF has a case).
std::vector<char32_t> code_points_lowering_to(char32_t lower_cased);

bool is_unicode_white_space(char32_t code_point);

// A C0 control (line feed and tab included), DEL or a C1 control (U+0080 to U+009F).
bool is_control_code_point(char32_t code_point);
// Letters, numbers (every Unicode number category) and the underscore: a word character.
bool is_word_code_point(char32_t code_point);

}  // namespace torvix
