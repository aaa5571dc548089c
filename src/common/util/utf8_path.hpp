#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace torvix {

// Paths to and from the program's UTF-8 text. On Windows a path's own narrow form is in the
// system's code page, which cannot hold every name; these always go through UTF-8.
[[nodiscard]] inline std::filesystem::path path_from_utf8(std::string_view text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

[[nodiscard]] inline std::string utf8_of(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace torvix
