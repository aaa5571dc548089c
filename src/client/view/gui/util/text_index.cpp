/*
 * Converts between UTF-8 texts, row and column positions, and the written form of a position.
 * move_with_text and to_string_index count alike, a line feed starting a row and other code points
 * adding one or two columns, so a change to one must be made in the other.
 */
#include "client/view/gui/util/text_index.hpp"

#include <charconv>

#include "common/util/utf8.hpp"

namespace torvix {

TextIndex& TextIndex::move_with_text(std::string_view text) {
    std::size_t position = 0;
    while (position < text.size()) {
        // decode_utf8 also moves position past the code point, which is what ends the loop.
        const char32_t code_point = decode_utf8(text, position);
        if (code_point == U'\n') {
            ++row_;
            column_ = 0;
        } else {
            column_ += utf16_units_of(code_point);
        }
    }
    return *this;
}

TextIndex TextIndex::from_text(std::string_view text) { return TextIndex().move_with_text(text); }

std::size_t TextIndex::to_string_index(std::string_view text) const {
    // For "a", a line feed, an emoji and "b", position 2.1 falls inside the emoji's two columns:
    // the walk goes on to column 2 and returns offset 3.
    int row = 1;
    int column = 0;
    std::size_t index = 0;
    std::size_t position = 0;
    while (position < text.size()) {
        if (row > row_ || (row == row_ && column >= column_)) return index;
        const char32_t code_point = decode_utf8(text, position);
        if (code_point == U'\n') {
            if (row == row_) return index;  // the column lies past this row's end
            ++row;
            column = 0;
        } else {
            column += utf16_units_of(code_point);
        }
        ++index;
    }
    return index;
}

std::string TextIndex::to_string() const { return std::to_string(row_) + "." + std::to_string(column_); }

std::optional<TextIndex> TextIndex::try_parse_str_index(std::string_view text) {
    const std::size_t dot = text.find('.');
    if (dot == std::string_view::npos) return std::nullopt;
    const auto parse_int = [](std::string_view part) -> std::optional<int> {
        int value = 0;
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        // The whole part must be used up, so "1.5x" fails, and so does "1.2.3", whose column part
        // is "2.3".
        if (part.empty() || error != std::errc{} || end != part.data() + part.size()) return std::nullopt;
        return value;
    };
    const std::optional<int> row = parse_int(text.substr(0, dot));
    const std::optional<int> column = parse_int(text.substr(dot + 1));
    if (!row || !column || *row < 1 || *column < 0) return std::nullopt;
    return TextIndex(*row, *column);
}

TextIndex TextIndex::parse_str_index_or_default(std::optional<std::string_view> text) {
    if (!text) return TextIndex();
    return try_parse_str_index(*text).value_or(TextIndex());
}

std::size_t utf16_length(std::string_view text) {
    std::size_t length = 0;
    for (const char byte : text) {
        const auto unit = static_cast<unsigned char>(byte);
        if (is_utf8_continuation_byte(unit)) continue;
        // Lead bytes from 0xF0 start four-byte sequences, which need a surrogate pair in UTF-16.
        length += unit >= 0xF0 ? 2 : 1;
    }
    return length;
}

}  // namespace torvix
