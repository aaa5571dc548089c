/*
 * Decodes and checks the bodies of JSON string literals. append_unescaped_json_string() does the
 * work: it copies each run without backslashes in one piece after checking it for control
 * characters, then decodes the escape that follows. The other two public functions wrap it, one
 * returning a new string and one reporting faults only. Errors are thrown as JsonDecodeError, and
 * text appended before the fault stays in the output.
 */
#include "client/database/json_string.hpp"

#include <cstdint>
#include <cstring>

#include "common/util/hex.hpp"

namespace torvix {

namespace {

// Reads the four hex digits of a \u escape starting at `position`, or -1.
long read_hex4(std::string_view body, std::size_t position) {
    if (position + 4 > body.size()) return -1;
    long value = 0;
    for (std::size_t i = position; i < position + 4; ++i) {
        const int digit = hex_digit_value(body[i]);
        if (digit < 0) return -1;
        // For 20AC the value goes 2, 32, 522, 8364, which is 0x20AC.
        value = value * 16 + digit;
    }
    return value;
}

// Expects a code point that is no surrogate and at most 0x10FFFF, which the caller ensures. The
// lead byte carries the top bits and each following byte six more: U+20AC becomes E2 82 AC.
void append_utf8(std::uint32_t code_point, std::string& out) {
    if (code_point < 0x80) {
        out += static_cast<char>(code_point);
    } else if (code_point < 0x800) {
        out += static_cast<char>(0xC0 | (code_point >> 6));
        out += static_cast<char>(0x80 | (code_point & 0x3F));
    } else if (code_point < 0x10000) {
        out += static_cast<char>(0xE0 | (code_point >> 12));
        out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code_point & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code_point >> 18));
        out += static_cast<char>(0x80 | ((code_point >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code_point & 0x3F));
    }
}

[[noreturn]] void fail(std::string_view what) { throw JsonDecodeError(std::string{what}); }

void check_no_control_characters(std::string_view chunk) {
    // Page texts are long: take the smallest byte of each block in a loop the compiler can
    // vectorise, and look closer only at the end.
    constexpr std::size_t BLOCK = 64;
    // Compared as unsigned, because UTF-8 bytes from 0x80 up would be negative in a signed char
    // and look like control characters.
    const auto* bytes = reinterpret_cast<const unsigned char*>(chunk.data());
    std::size_t position = 0;
    // With 130 bytes, the blocks at 0 and 64 are tested whole and the last 2 bytes one by one.
    for (; position + BLOCK <= chunk.size(); position += BLOCK) {
        unsigned char smallest = 0xFF;
        for (std::size_t i = 0; i < BLOCK; ++i) smallest = bytes[position + i] < smallest ? bytes[position + i] : smallest;
        if (smallest < 0x20) fail("Invalid control character in string");
    }
    for (; position < chunk.size(); ++position) {
        if (bytes[position] < 0x20) fail("Invalid control character in string");
    }
}

}  // namespace

void append_unescaped_json_string(std::string_view body, std::string& out) {
    std::size_t position = 0;
    while (position < body.size()) {
        const void* found = std::memchr(body.data() + position, '\\', body.size() - position);
        const std::size_t backslash =
            found == nullptr ? body.size() : static_cast<std::size_t>(static_cast<const char*>(found) - body.data());
        const std::string_view plain = body.substr(position, backslash - position);
        check_no_control_characters(plain);
        out.append(plain);
        if (backslash == body.size()) return;
        if (backslash + 1 >= body.size()) fail("Unterminated escape in string");
        const char kind = body[backslash + 1];
        position = backslash + 2;
        switch (kind) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                const long unit = read_hex4(body, position);
                if (unit < 0) fail("Invalid \\uXXXX escape in string");
                position += 4;
                std::uint32_t code_point = static_cast<std::uint32_t>(unit);
                if (unit >= 0xD800 && unit <= 0xDBFF) {
                    const long low = (position + 6 <= body.size() && body[position] == '\\' && body[position + 1] == 'u')
                                         ? read_hex4(body, position + 2)
                                         : -1;
                    if (low >= 0xDC00 && low <= 0xDFFF) {
                        code_point = 0x10000 + ((static_cast<std::uint32_t>(unit) - 0xD800) << 10) +
                                     (static_cast<std::uint32_t>(low) - 0xDC00);
                        position += 6;
                    } else {
                        code_point = 0xFFFD;
                    }
                } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
                    code_point = 0xFFFD;
                }
                append_utf8(code_point, out);
                break;
            }
            default: fail("Invalid \\escape in string");
        }
    }
}

void check_json_string(std::string_view body, std::string& scratch) {
    if (body.find('\\') == std::string_view::npos) {
        check_no_control_characters(body);
        return;
    }
    // The decoder appends, so without clearing the buffer would grow with every string checked.
    scratch.clear();
    append_unescaped_json_string(body, scratch);
}

std::string unescape_json_string(std::string_view body) {
    std::string text;
    text.reserve(body.size());
    append_unescaped_json_string(body, text);
    return text;
}

}  // namespace torvix
