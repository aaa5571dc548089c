/*
 * Decodes and encodes UTF-8, converts code-point positions to byte offsets, maps case and
 * classifies code points. Case mapping of a text walks it with decode_utf8, maps each code point
 * and writes it back with append_utf8, while invalid bytes are copied through. ASCII is answered
 * directly in the case and word tests, and utf8proc decides the rest. Counting and slicing do not
 * decode: they take each byte that is not a continuation byte as the start of a code point.
 */
#include "common/util/utf8.hpp"

#include <utf8proc.h>

#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace torvix {

// Requires position < text.size(), as the lead byte is read without a bounds check. The lead byte
// gives the length and the top bits, and each continuation byte adds six more: E2 84 AA goes from
// 0x02 to 0x84 to 0x212A.
char32_t decode_utf8(std::string_view text, std::size_t& position) {
    const auto byte_at = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte_at(position);
    if (lead < 0x80) {
        ++position;
        return lead;
    }
    std::size_t length = 0;
    char32_t code_point = 0;
    // The smallest value that needs this length; a smaller result means an overlong form.
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, code_point = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, code_point = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, code_point = lead & 0x07, minimum = 0x10000;
    } else {
        ++position;
        return REPLACEMENT_CHARACTER;
    }
    if (position + length > text.size()) {
        ++position;
        return REPLACEMENT_CHARACTER;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char byte = byte_at(position + i);
        if (!is_utf8_continuation_byte(byte)) {
            // Advances past the lead byte alone, because the byte that broke the sequence may
            // start a code point of its own.
            ++position;
            return REPLACEMENT_CHARACTER;
        }
        code_point = (code_point << 6) | (byte & 0x3F);
    }
    // Refuses overlong forms, values past the Unicode range and surrogates. C1 81, for example,
    // would give 0x41, which is below the 0x80 required of two bytes.
    if (code_point < minimum || code_point > 0x10FFFF || (code_point >= 0xD800 && code_point <= 0xDFFF)) {
        ++position;
        return REPLACEMENT_CHARACTER;
    }
    position += length;
    return code_point;
}

// Expects a code point up to 0x10FFFF that is no surrogate; neither is checked here. For 0x130 the
// lead byte is 0xC0 | 4 = 0xC4 and the second 0x80 | 0x30 = 0xB0.
void append_utf8(std::string& text, char32_t code_point) {
    if (code_point < 0x80) {
        text += static_cast<char>(code_point);
    } else if (code_point < 0x800) {
        text += static_cast<char>(0xC0 | (code_point >> 6));
        text += static_cast<char>(0x80 | (code_point & 0x3F));
    } else if (code_point < 0x10000) {
        text += static_cast<char>(0xE0 | (code_point >> 12));
        text += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code_point & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (code_point >> 18));
        text += static_cast<char>(0x80 | ((code_point >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code_point & 0x3F));
    }
}

std::size_t code_point_count(std::string_view text) {
    std::size_t count = 0;
    for (const char c : text) {
        if (!is_utf8_continuation_byte(static_cast<unsigned char>(c))) ++count;
    }
    return count;
}

std::size_t byte_offset_of_code_point(std::string_view text, std::size_t code_point_index) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!is_utf8_continuation_byte(static_cast<unsigned char>(text[i]))) {
            if (seen == code_point_index) return i;
            ++seen;
        }
    }
    return text.size();
}

std::string_view code_point_slice(std::string_view text, std::size_t begin, std::size_t end) {
    const std::size_t begin_byte = byte_offset_of_code_point(text, begin);
    // Must come before end - begin, which is unsigned and would wrap around if end were smaller.
    if (end <= begin) return text.substr(begin_byte, 0);
    // Searches on from begin_byte instead of from the start of the text. Slicing 1 to 2 of "a", a
    // two-byte letter and "b" gives begin_byte 1 and end_byte 1 + 2 = 3.
    const std::size_t end_byte = begin_byte + byte_offset_of_code_point(text.substr(begin_byte), end - begin);
    return text.substr(begin_byte, end_byte - begin_byte);
}

char32_t to_lower_code_point(char32_t code_point) {
    if (code_point < 0x80) {
        return (code_point >= 'A' && code_point <= 'Z') ? code_point + 32 : code_point;
    }
    return static_cast<char32_t>(utf8proc_tolower(static_cast<utf8proc_int32_t>(code_point)));
}

char32_t to_upper_code_point(char32_t code_point) {
    if (code_point < 0x80) {
        return (code_point >= 'a' && code_point <= 'z') ? code_point - 32 : code_point;
    }
    return static_cast<char32_t>(utf8proc_toupper(static_cast<utf8proc_int32_t>(code_point)));
}

namespace {

// The mapped text may differ in byte length from the original, as when the three-byte U+212A
// becomes "k", so byte offsets of one need not fit the other.
template <typename Map>
std::string map_code_points(std::string_view text, Map map) {
    std::string mapped;
    mapped.reserve(text.size());
    std::size_t position = 0;
    while (position < text.size()) {
        const unsigned char byte = static_cast<unsigned char>(text[position]);
        if (byte < 0x80) {
            // The cast to char needs a map that keeps ASCII within ASCII, as both case mappings
            // do.
            mapped += static_cast<char>(map(byte));
            ++position;
            continue;
        }
        const std::size_t start = position;
        const char32_t code_point = decode_utf8(text, position);
        // A U+FFFD really present in the text takes three bytes, so an advance of one byte marks a
        // decoding failure.
        if (code_point == REPLACEMENT_CHARACTER && position == start + 1) {
            // Keep bytes that are not valid UTF-8 as they are, so offsets stay put.
            mapped += text[start];
            continue;
        }
        append_utf8(mapped, map(code_point));
    }
    return mapped;
}

}  // namespace

bool has_code_point_lowering_into_ascii(std::string_view text) {
    // The UTF-8 forms of CODE_POINTS_LOWERING_INTO_ASCII start with 0xC4 and 0xE2; one pass looks
    // for both lead bytes (0xE2 is common: it starts the typographic quotes and dashes).
    constexpr unsigned char DOTTED_I_LEAD = 0xC4;
    constexpr unsigned char KELVIN_LEAD = 0xE2;
    // Near the end substr returns fewer bytes, so a cut-off sequence compares unequal. It looks at
    // the whole text, so a sequence that crosses from one block into the next is found too.
    const auto is_at = [&](std::size_t i) {
        return text.substr(i, 2) == "\xC4\xB0" || text.substr(i, 3) == "\xE2\x84\xAA";
    };
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i dotted_i_lead = _mm_set1_epi8(static_cast<char>(DOTTED_I_LEAD));
    const __m128i kelvin_lead = _mm_set1_epi8(static_cast<char>(KELVIN_LEAD));
    const auto holds_at_lead_in_block = [&](std::size_t block_start) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + block_start));
        auto bits = static_cast<unsigned>(_mm_movemask_epi8(
            _mm_or_si128(_mm_cmpeq_epi8(block, dotted_i_lead), _mm_cmpeq_epi8(block, kelvin_lead))));
        // Each set bit is the place of a lead byte in the block, and bits &= bits - 1 clears the
        // lowest: 0b10100 gives places 2 and 4.
        for (; bits != 0; bits &= bits - 1) {
            if (is_at(block_start + static_cast<std::size_t>(std::countr_zero(bits)))) return true;
        }
        return false;
    };
    // The overlapping last block needs at least 16 bytes, or its start would wrap below zero. With
    // 20 bytes the blocks start at 0 and 4.
    if (text.size() >= 16) {
        for (; i + 16 <= text.size(); i += 16) {
            if (holds_at_lead_in_block(i)) return true;
        }
        // The rest: one more block, overlapping the last one.
        return i < text.size() && holds_at_lead_in_block(text.size() - 16);
    }
#endif
    for (; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte == DOTTED_I_LEAD || byte == KELVIN_LEAD) && is_at(i)) return true;
    }
    return false;
}

// Runs through the whole range on each call, 129,024 mappings, so a caller with many lookups
// should keep the result. A code point that lower-cases to itself is in its own list.
std::vector<char32_t> code_points_lowering_to(char32_t lower_cased) {
    constexpr char32_t LAST_CODE_POINT_WITH_CASE = 0x1FFFF;
    std::vector<char32_t> code_points;
    for (char32_t code_point = 0; code_point <= LAST_CODE_POINT_WITH_CASE; ++code_point) {
        if (code_point == 0xD800) code_point = 0xE000;  // surrogates are not code points of text
        if (to_lower_code_point(code_point) == lower_cased) code_points.push_back(code_point);
    }
    return code_points;
}

std::string to_lower(std::string_view text) { return map_code_points(text, to_lower_code_point); }

std::string to_upper(std::string_view text) { return map_code_points(text, to_upper_code_point); }

bool is_control_code_point(char32_t code_point) {
    return code_point < 0x20 || (code_point >= 0x7F && code_point <= 0x9F);
}

bool is_unicode_white_space(char32_t code_point) {
    switch (code_point) {
        case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x1C: case 0x1D: case 0x1E:
        case 0x1F: case 0x20: case 0x85: case 0xA0: case 0x1680: case 0x2028: case 0x2029:
        case 0x202F: case 0x205F: case 0x3000:
            return true;
        default:
            // The range stops before U+200B, the zero width space, which therefore does not count.
            return code_point >= 0x2000 && code_point <= 0x200A;
    }
}

bool is_word_code_point(char32_t code_point) {
    if (code_point < 0x80) {
        return (code_point >= 'a' && code_point <= 'z') || (code_point >= 'A' && code_point <= 'Z') ||
               (code_point >= '0' && code_point <= '9') || code_point == '_';
    }
    // Combining marks are in none of these categories, so an accent stored as its own code point
    // is not a word character.
    switch (utf8proc_category(static_cast<utf8proc_int32_t>(code_point))) {
        case UTF8PROC_CATEGORY_LU: case UTF8PROC_CATEGORY_LL: case UTF8PROC_CATEGORY_LT:
        case UTF8PROC_CATEGORY_LM: case UTF8PROC_CATEGORY_LO: case UTF8PROC_CATEGORY_ND:
        case UTF8PROC_CATEGORY_NL: case UTF8PROC_CATEGORY_NO:
            return true;
        default:
            return false;
    }
}

}  // namespace torvix
