#include "common/variables/variable_name.hpp"

#include "common/util/utf8.hpp"

namespace torvix {

bool is_variable_name(std::string_view text) {
    if (text.empty()) return false;
    std::size_t position = 0;
    while (position < text.size()) {
        // An invalid byte decodes as U+FFFD, which is no word character, so it is refused too.
        const char32_t c = decode_utf8(text, position);
        if (!(is_word_code_point(c) || c == U'-' || c == U'+')) return false;
    }
    return true;
}

bool is_variable_reference(std::string_view text) {
    return !text.empty() && text.front() == '$' && is_variable_name(text.substr(1));
}

}  // namespace torvix
