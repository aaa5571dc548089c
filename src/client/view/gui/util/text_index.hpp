#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace torvix {

// A position in a text widget: row from 1, column from 0 in UTF-16 code units (a character
// beyond the Basic Multilingual Plane takes two columns); a line feed ends the row. Texts are
// UTF-8; character offsets count code points.
class TextIndex {
public:
    TextIndex() = default;
    TextIndex(int row, int column) : row_(row), column_(column) {}

    [[nodiscard]] int row() const { return row_; }
    [[nodiscard]] int column() const { return column_; }

    // Advances over the text and returns the new position.
    TextIndex& move_with_text(std::string_view text);
    [[nodiscard]] TextIndex copy() const { return *this; }
    // The position just after a text that starts at row 1, column 0.
    [[nodiscard]] static TextIndex from_text(std::string_view text);

    // The offset of the first character at or past this position; a column past a row's end
    // denotes its line feed, a position past the text the text's length.
    [[nodiscard]] std::size_t to_string_index(std::string_view text) const;

    // The widget's written form "row.column".
    [[nodiscard]] std::string to_string() const;
    [[nodiscard]] static std::optional<TextIndex> try_parse_str_index(std::string_view text);
    [[nodiscard]] static TextIndex parse_str_index_or_default(std::optional<std::string_view> text);

    friend bool operator==(const TextIndex&, const TextIndex&) = default;

private:
    int row_ = 1;
    int column_ = 0;
};

// UTF-16 code units a code point takes.
[[nodiscard]] constexpr int utf16_units_of(char32_t code_point) { return code_point >= 0x10000 ? 2 : 1; }

// UTF-16 length of a UTF-8 text.
[[nodiscard]] std::size_t utf16_length(std::string_view text);

}  // namespace torvix
