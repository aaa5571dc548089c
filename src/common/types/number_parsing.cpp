/*
 * Turns typed text into 64-bit integers and doubles, and answers malformed text with an empty
 * optional instead of an exception. The integer and number parsers trim the text, then pass one
 * position through small readers that append accepted characters, without underscores, to strings;
 * std::from_chars converts the result only if the position reached the end of the text. The id
 * parser takes no underscores and converts straight from the input. A value too large for 64 bits
 * is refused, while a double out of range becomes an infinity or a zero.
 */
#include "common/types/number_parsing.hpp"

#include <charconv>
#include <limits>
#include <string>

#include "common/util/utf8.hpp"

namespace torvix {

namespace {

// A plain comparison takes negative char values, as in multi-byte UTF-8, without the cast to
// unsigned char that std::isdigit would need.
bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::string_view trim_white_space(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t next = begin;
        // Decoding moves `next`, not `begin`, so the first character that is not white space stays
        // in the text.
        if (!is_unicode_white_space(decode_utf8(text, next))) break;
        begin = next;
    }
    text.remove_prefix(begin);
    // Trailing white space: step back over whole code points.
    while (!text.empty()) {
        std::size_t start = text.size() - 1;
        while (start > 0 && is_utf8_continuation_byte(static_cast<unsigned char>(text[start]))) --start;
        std::size_t position = start;
        // The code point must also end exactly where the text ends. Otherwise the last bytes are
        // not one whole character, and trimming stops rather than cut into them.
        if (!is_unicode_white_space(decode_utf8(text, position)) || position != text.size()) break;
        text.remove_suffix(text.size() - start);
    }
    return text;
}

// Reads digits with single underscores between them at `position`, appending the digits to
// `digits`; false when there are none or an underscore is misplaced.
bool read_digit_part(std::string_view text, std::size_t& position, std::string& digits) {
    if (position >= text.size() || !is_digit(text[position])) return false;
    while (position < text.size()) {
        if (is_digit(text[position])) {
            digits += text[position++];
        } else if (text[position] == '_' && position + 1 < text.size() && is_digit(text[position + 1])) {
            // An underscore is skipped only between two digits. "1_000" yields "1000", but "1__0"
            // yields "1" and stops at the first underscore, still returning true, so callers must
            // compare the position with the end of the text.
            ++position;
        } else {
            break;
        }
    }
    return true;
}

// Without a sign, both the position and `cleaned` stay as they were, so callers that treat the
// sign as optional can ignore the result.
bool read_sign(std::string_view text, std::size_t& position, std::string& cleaned) {
    if (position < text.size() && (text[position] == '+' || text[position] == '-')) {
        cleaned += text[position++];
        return true;
    }
    return false;
}

// Only `text` is folded, so `lower_word` must already be in lower case.
bool equals_ignoring_ascii_case(std::string_view text, std::string_view lower_word) {
    if (text.size() != lower_word.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = (text[i] >= 'A' && text[i] <= 'Z') ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
        if (c != lower_word[i]) return false;
    }
    return true;
}

// The power of ten of the leading digit, to tell an overflow from an underflow.
long long decimal_order(const std::string& integer_digits, const std::string& fraction_digits, long long exponent) {
    // Leading zeros do not count: with exponent 0, "00123" gives 5 - 2 = 3, and the fraction "001"
    // after a zero integer part gives -2.
    const auto first_nonzero = integer_digits.find_first_not_of('0');
    if (first_nonzero != std::string::npos) return static_cast<long long>(integer_digits.size() - first_nonzero) + exponent;
    const auto fraction_nonzero = fraction_digits.find_first_not_of('0');
    if (fraction_nonzero == std::string::npos) return std::numeric_limits<long long>::min();
    return -static_cast<long long>(fraction_nonzero) + exponent;
}

bool is_ascii_white_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

}  // namespace

std::optional<std::int64_t> try_parse_id_text(std::string_view text) {
    while (!text.empty() && is_ascii_white_space(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_ascii_white_space(text.back())) text.remove_suffix(1);
    // The digits are checked here: the integer conversion would take a second sign after ours.
    const std::size_t digits_start = !text.empty() && (text.front() == '+' || text.front() == '-') ? 1 : 0;
    // Covers empty text as well as a lone sign, so text.front() below has a character to read.
    if (digits_start == text.size()) return std::nullopt;
    for (std::size_t i = digits_start; i < text.size(); ++i) {
        if (!is_digit(text[i])) return std::nullopt;
    }
    // A minus stays with the digits so that the most negative value converts too.
    const std::size_t number_start = text.front() == '+' ? 1 : 0;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data() + number_start, text.data() + text.size(), value);
    // Digits beyond 64 bits, such as 9223372036854775808, end here with result_out_of_range.
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<std::int64_t> try_parse_integer_text(std::string_view text) {
    text = trim_white_space(text);
    std::size_t position = 0;
    std::string cleaned;
    // std::from_chars accepts a leading minus but no plus, so a plus is dropped again.
    if (read_sign(text, position, cleaned) && cleaned == "+") cleaned.clear();
    if (!read_digit_part(text, position, cleaned) || position != text.size()) return std::nullopt;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(cleaned.data(), cleaned.data() + cleaned.size(), value);
    if (error != std::errc{} || end != cleaned.data() + cleaned.size()) return std::nullopt;
    return value;
}

std::optional<double> try_parse_number_text(std::string_view text) {
    text = trim_white_space(text);
    std::size_t position = 0;
    std::string sign;
    read_sign(text, position, sign);
    const bool negative = sign == "-";
    const std::string_view rest = text.substr(position);
    // The words are tried before any digits are read, and against the whole rest, so "info" falls
    // through and is refused below.
    if (equals_ignoring_ascii_case(rest, "inf") || equals_ignoring_ascii_case(rest, "infinity")) {
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    }
    if (equals_ignoring_ascii_case(rest, "nan")) return std::numeric_limits<double>::quiet_NaN();

    std::string integer_digits;
    std::string fraction_digits;
    const bool has_integer = read_digit_part(text, position, integer_digits);
    bool has_fraction = false;
    if (position < text.size() && text[position] == '.') {
        ++position;
        has_fraction = read_digit_part(text, position, fraction_digits);
    }
    // One side of the point is enough: "5." and ".5" pass, while "." and "e5" have no digits and
    // fail.
    if (!has_integer && !has_fraction) return std::nullopt;
    std::string exponent_text;
    if (position < text.size() && (text[position] == 'e' || text[position] == 'E')) {
        ++position;
        read_sign(text, position, exponent_text);
        // Once an "e" is read, digits must follow; "1e" and "1e+" are refused rather than read as
        // 1.
        if (!read_digit_part(text, position, exponent_text)) return std::nullopt;
    }
    if (position != text.size()) return std::nullopt;

    // Rebuilds the number in a form std::from_chars takes: "+.5E1_0" becomes "0.5e10", and "5."
    // becomes "5".
    std::string cleaned = sign == "-" ? "-" : "";
    cleaned += integer_digits.empty() ? "0" : integer_digits;
    if (!fraction_digits.empty()) cleaned += "." + fraction_digits;
    if (!exponent_text.empty()) cleaned += "e" + exponent_text;
    double value = 0;
    const auto [end, error] = std::from_chars(cleaned.data(), cleaned.data() + cleaned.size(), value);
    // The error does not tell too large from too small, and `value` is left unchanged, so the
    // direction comes from the digits and the exponent.
    if (error == std::errc::result_out_of_range) {
        long long exponent = 0;
        // An exponent too long for 64 bits is certainly out of range in its own direction.
        const auto [exponent_end, exponent_error] =
            std::from_chars(exponent_text.data() + (exponent_text.starts_with('+') ? 1 : 0),
                            exponent_text.data() + exponent_text.size(), exponent);
        if (exponent_error != std::errc{}) exponent = exponent_text.starts_with('-') ? -100000 : 100000;
        // "1e400" has order 1 + 400 = 401 and becomes infinity; "1e-400" has 1 - 400 = -399 and
        // becomes 0. With a minus the latter is -0.0.
        const double magnitude = decimal_order(integer_digits, fraction_digits, exponent) > 0
                                     ? std::numeric_limits<double>::infinity()
                                     : 0.0;
        return negative ? -magnitude : magnitude;
    }
    if (error != std::errc{} || end != cleaned.data() + cleaned.size()) return std::nullopt;
    return value;
}

}  // namespace torvix
