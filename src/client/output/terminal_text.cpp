/*
 * Filters control characters out of UTF-8 text with one shared scan, which hands over unchanged
 * runs and offending characters in turn; the two public functions differ only in what they write
 * for the latter. ESC followed by "[31m" thus leaves "[31m" when stripped, and U+FFFD followed by
 * "[31m" when shown.
 */
#include "client/output/terminal_text.hpp"

#include "common/util/utf8.hpp"

namespace torvix {

namespace {

constexpr char32_t LINE_FEED = U'\n';
constexpr char32_t TAB = U'\t';

// Calls keep(slice) for the runs to copy and replace(slice) for each control character or
// invalid byte, in order.
template <typename Keep, typename Replace>
void split_at_terminal_controls(std::string_view text, Keep keep, Replace replace) {
    std::size_t run_start = 0;
    std::size_t position = 0;
    while (position < text.size()) {
        const auto byte = static_cast<unsigned char>(text[position]);
        // Printable ASCII needs no decoding; DEL is 0x7F and so goes on to the full test below.
        if (byte >= 0x20 && byte < 0x7F) {
            ++position;
            continue;
        }
        const std::size_t start = position;
        const char32_t code_point = decode_utf8(text, position);
        // A real U+FFFD in the text takes three bytes, so an advance of one byte tells a malformed
        // byte from it.
        const bool is_invalid = code_point == REPLACEMENT_CHARACTER && position - start == 1;
        if (!is_terminal_control(code_point) && !is_invalid) continue;
        keep(text.substr(run_start, start - run_start));
        replace(text.substr(start, position - start), is_invalid);
        run_start = position;
    }
    // The rest after the last replaced character, which may be empty.
    keep(text.substr(run_start));
}

}  // namespace

bool is_terminal_control(char32_t code_point) {
    if (code_point == LINE_FEED || code_point == TAB) return false;
    return is_control_code_point(code_point);
}

std::string strip_terminal_controls(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    split_at_terminal_controls(
        text, [&](std::string_view run) { result += run; },
        [&](std::string_view character, bool is_invalid) {
            if (is_invalid) result += character;
        });
    return result;
}

std::string show_terminal_controls(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    split_at_terminal_controls(
        text, [&](std::string_view run) { result += run; },
        [&](std::string_view, bool) { append_utf8(result, REPLACEMENT_CHARACTER); });
    return result;
}

}  // namespace torvix
