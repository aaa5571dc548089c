#include "common/variables/variable_name.hpp"

#include "common/util/utf8.hpp"

namespace torvix {

bool is_variable_name(std::string_view text) {
    if (text.empty()) return false;
    std::size_t position = 0;
    while (position < text.size()) {
        const std::size_t before = position;
        const char32_t c = decode_utf8(text, position);
        // An invalid byte decodes as U+FFFD, which is no word character; a real U+FFFD is not one either.
        if (c == REPLACEMENT_CHARACTER && position == before + 1 && static_cast<unsigned char>(text[before]) >= 0x80) {
            return false;
        }
        if (!(is_word_code_point(c) || c == U'-' || c == U'+')) return false;
    }
    return true;
}

bool is_variable_reference(std::string_view text) {
    return !text.empty() && text.front() == '$' && is_variable_name(text.substr(1));
}

}  // namespace torvix
