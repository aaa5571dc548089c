/*
 * Writes JSON string literals by appending to a caller's string, so large documents can be built
 * in one buffer. append_json_string walks the text byte by byte; when only ASCII is wanted, it
 * hands each multi-byte sequence to decode_at and writes the result through append_unicode_escape.
 */
#include "tools/mkcatalogue/json_text_writer.hpp"

#include <cstdint>
#include <cstdio>

namespace torvix::mkcatalogue {

namespace {

// The unit must fit in 16 bits: a backslash, "u", four hex digits and the closing null take 7 of
// the 8 bytes.
void append_unicode_escape(std::string& out, std::uint32_t unit) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "\\u%04x", static_cast<unsigned>(unit));
    out += buffer;
}

// Decodes one UTF-8 sequence at `position` (the text is valid UTF-8) and advances past it.
std::uint32_t decode_at(std::string_view text, std::size_t& position) {
    const auto byte = static_cast<unsigned char>(text[position]);
    // The lead byte gives the length, and the mask strips its length bits. For C3 A9, C3 leaves 3,
    // and (3 << 6) | 0x29 gives 0xE9.
    int length = byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
    std::uint32_t code_point = byte & (length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07);
    // The bound stops reading at the end of the text. The position can still step past the end,
    // which simply ends the caller's loop.
    for (int i = 1; i < length && position + static_cast<std::size_t>(i) < text.size(); ++i) {
        code_point = (code_point << 6) | (static_cast<unsigned char>(text[position + i]) & 0x3F);
    }
    position += static_cast<std::size_t>(length);
    return code_point;
}

}  // namespace

void append_json_string(std::string& out, std::string_view text, bool ascii_only) {
    out += '"';
    std::size_t position = 0;
    while (position < text.size()) {
        const char c = text[position];
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80) {
            // Every byte of a multi-byte sequence is 0x80 or above, so copying them one at a time
            // keeps the sequence whole.
            if (!ascii_only) {
                out += c;
                ++position;
                continue;
            }
            const std::uint32_t code_point = decode_at(text, position);
            if (code_point >= 0x10000) {
                const std::uint32_t offset = code_point - 0x10000;
                append_unicode_escape(out, 0xD800 + (offset >> 10));
                append_unicode_escape(out, 0xDC00 + (offset & 0x3FF));
            } else {
                append_unicode_escape(out, code_point);
            }
            // decode_at has already moved the position, so the increment at the end of the loop
            // must be skipped.
            continue;
        }
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (byte < 0x20) {
                    append_unicode_escape(out, byte);
                } else {
                    out += c;
                }
        }
        ++position;
    }
    out += '"';
}

}  // namespace torvix::mkcatalogue
