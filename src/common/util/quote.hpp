#pragma once

#include <string>
#include <string_view>

namespace torvix {

// Messages quote file names, keys and values in single quotes: 'text'.
inline std::string in_quotes(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '\'';
    quoted += text;
    quoted += '\'';
    return quoted;
}

}  // namespace torvix
