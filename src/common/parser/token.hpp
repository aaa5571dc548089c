#pragma once

#include <string>

#include "common/parser/start_end.hpp"

namespace torvix {

// One token of query text. Spans are code-point offsets into the text the token was cut from
// (or, for an expanded token, into the expanded text).
struct Token {
    // Quotes removed and escaped quotes resolved; other backslash sequences are kept as written.
    std::string text;
    // Running number within the producing stream, delimiters included; -1 marks an error position.
    int token_number = 0;
    // The whole token, quotes included; a token that begins with an escape starts at the backslash.
    StartEnd outer_indices;
    // Between the quotes of a quoted token; otherwise the same as outer_indices.
    StartEnd inner_indices;
    // A single keep-delimiter character such as a parenthesis.
    bool is_delimiter = false;

    // The empty token that locates a fault at one position.
    static Token at_fault_position(int position) {
        return Token{{}, -1, {position, position}, {position, position}, false};
    }

    friend bool operator==(const Token&, const Token&) = default;
};

}  // namespace torvix
