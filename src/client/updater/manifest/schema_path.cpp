/*
 * Converts, compares and checks file names by splitting their text into components, without
 * touching the disk. paths_equal and path_identity must change together: names are equal exactly
 * when their identities match, which lets DynamicGroup find path keys through a hash index.
 * is_relative_path_inside uses the same splitting but counts both separators on every platform.
 */
#include "client/updater/manifest/schema_path.hpp"

#include <algorithm>
#include <vector>

#include "common/system/platform.hpp"
#include "common/util/utf8.hpp"

namespace torvix {
namespace {

constexpr bool SEPARATORS_INCLUDE_BACKSLASH = PLATFORM == Platform::WINDOWS;

bool is_separator(char c, bool include_backslash) {
    return c == '/' || (include_backslash && c == '\\');
}

// The components of a path text, without empty and "." components.
std::vector<std::string_view> normal_components(std::string_view text, bool include_backslash) {
    // These are views into text, so the caller must keep the string alive while using them.
    // "a//./b/" gives "a" and "b"; ".." is kept, not resolved.
    std::vector<std::string_view> components;
    std::size_t start = 0;
    // Running on to i == text.size() closes the last component as if a separator followed.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || is_separator(text[i], include_backslash)) {
            const std::string_view component = text.substr(start, i - start);
            if (!component.empty() && component != ".") components.push_back(component);
            start = i + 1;
        }
    }
    return components;
}

bool starts_with_drive(std::string_view text) {
    const auto is_letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    return text.size() >= 2 && is_letter(text[0]) && text[1] == ':';
}

}  // namespace

std::filesystem::path path_from_document_text(std::string_view text) {
    std::filesystem::path path{std::string(text)};
    path.make_preferred();
    return path;
}

std::string path_text(const std::filesystem::path& path) {
    return path.string();
}

bool paths_equal(const std::filesystem::path& first, const std::filesystem::path& second) {
    const std::string first_text = path_text(first);
    const std::string second_text = path_text(second);
    const auto first_components = normal_components(first_text, SEPARATORS_INCLUDE_BACKSLASH);
    const auto second_components = normal_components(second_text, SEPARATORS_INCLUDE_BACKSLASH);
    // Splitting drops a leading separator, so without this test "/a" and "a" would compare equal.
    const bool first_rooted = !first_text.empty() && is_separator(first_text.front(), SEPARATORS_INCLUDE_BACKSLASH);
    const bool second_rooted = !second_text.empty() && is_separator(second_text.front(), SEPARATORS_INCLUDE_BACKSLASH);
    if (first_rooted != second_rooted) return false;
    if constexpr (PLATFORM == Platform::WINDOWS) {
        return std::equal(first_components.begin(), first_components.end(), second_components.begin(),
                          second_components.end(),
                          [](std::string_view a, std::string_view b) { return to_lower(a) == to_lower(b); });
    } else {
        return first_components == second_components;
    }
}

std::string path_identity(const std::filesystem::path& path) {
    const std::string text = path_text(path);
    const bool rooted = !text.empty() && is_separator(text.front(), SEPARATORS_INCLUDE_BACKSLASH);
    // Components never hold a "/", so joining them with it keeps them apart.
    std::string identity = rooted ? "/" : "";
    bool is_first = true;
    for (const std::string_view component : normal_components(text, SEPARATORS_INCLUDE_BACKSLASH)) {
        // A flag is needed because a rooted identity already holds "/": testing it for emptiness
        // would turn "/a" into "//a".
        if (!is_first) identity += '/';
        is_first = false;
        if constexpr (PLATFORM == Platform::WINDOWS) {
            identity += to_lower(component);
        } else {
            identity += component;
        }
    }
    return identity;
}

// A drive prefix is refused even with no separator after it, as in "C:x". A ".." component is
// refused anywhere, so "a/../b" fails although it would stay inside, while "a..b" passes.
bool is_relative_path_inside(std::string_view text) {
    // Both separators count here on every platform: a document is written for all of them.
    if (text.empty() || is_separator(text.front(), true) || starts_with_drive(text)) return false;
    // Operating system calls end a name at a null character, so the text checked and the name used
    // would differ.
    if (text.find('\0') != std::string_view::npos) return false;
    const auto components = normal_components(text, true);
    // Text such as "." or "./" leaves no component: it names the directory itself, not something
    // in it.
    if (components.empty()) return false;
    return std::none_of(components.begin(), components.end(), [](std::string_view c) { return c == ".."; });
}

}  // namespace torvix
