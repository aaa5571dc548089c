#include "client/updater/contained_path.hpp"

#include <algorithm>
#include <cwctype>
#include <system_error>

#include "client/updater/manifest/schema_path.hpp"
#include "common/system/platform.hpp"
#include "common/util/utf8_path.hpp"

namespace torvix {

std::string refused_name_text(const std::filesystem::path& filename) {
    std::string text;
    for (const char c : path_text(filename)) {
        if (c == '\0') {
            text += "\\0";
        } else {
            text += c;
        }
    }
    return text;
}

bool has_windows_name_fault(std::string_view component) {
    if (component == "." || component == "..") return false;
    if (component.empty()) return false;
    for (const char c : component) {
        if (static_cast<unsigned char>(c) < 0x20 || std::string_view("<>:\"|?*").find(c) != std::string_view::npos) {
            return true;
        }
    }
    if (component.back() == '.' || component.back() == ' ') return true;
    // The device names hold with any extension and with blanks before it: "nul.txt", "CON .x".
    std::string base(component.substr(0, component.find('.')));
    while (!base.empty() && base.back() == ' ') base.pop_back();
    for (char& c : base) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL" || base == "CONIN$" || base == "CONOUT$") {
        return true;
    }
    const bool numbered_port = base.size() == 4 && (base.starts_with("COM") || base.starts_with("LPT")) &&
                               base[3] >= '0' && base[3] <= '9';
    // Windows also reads the superscript digits one to three there.
    const bool superscript_port = base.size() == 5 && (base.starts_with("COM") || base.starts_with("LPT")) &&
                                  (base.substr(3) == "\xC2\xB9" || base.substr(3) == "\xC2\xB2" || base.substr(3) == "\xC2\xB3");
    return numbered_port || superscript_port;
}

bool is_lexically_contained(const std::filesystem::path& filename) {
    if (filename.empty() || filename.has_root_path()) return false;
    // The system reads a name only up to a NUL: "..\0x" is checked as one name but opened as "..".
    if (filename.native().find('\0') != std::filesystem::path::string_type::npos) return false;
    return std::none_of(filename.begin(), filename.end(), [](const std::filesystem::path& component) {
        if (component == "..") return true;
        return PLATFORM == Platform::WINDOWS && has_windows_name_fault(utf8_of(component));
    });
}

std::optional<std::filesystem::path> try_join_inside(const std::filesystem::path& directory,
                                                     const std::filesystem::path& filename) {
    if (!is_lexically_contained(filename)) return std::nullopt;
    const std::filesystem::path joined = directory.empty() ? filename : directory / filename;
    // Both sides absolute first: a relative parent that does not exist yet would otherwise stay
    // relative and never compare as inside.
    std::error_code error;
    const std::filesystem::path absolute_directory = std::filesystem::absolute(directory.empty() ? "." : directory, error);
    if (error) return std::nullopt;
    const std::filesystem::path resolved_directory = std::filesystem::weakly_canonical(absolute_directory, error);
    if (error) return std::nullopt;
    const std::filesystem::path parent = joined.parent_path();
    const std::filesystem::path absolute_parent =
        parent.empty() ? absolute_directory : std::filesystem::absolute(parent, error);
    if (error) return std::nullopt;
    const std::filesystem::path resolved_parent = std::filesystem::weakly_canonical(absolute_parent, error);
    if (error) return std::nullopt;
    // Windows compares names regardless of case: "C:\\App" and "c:\\app" are one folder.
    const auto comparable = [](const std::filesystem::path& path) {
        if constexpr (PLATFORM != Platform::WINDOWS) return path;
        std::filesystem::path::string_type text = path.native();
        for (auto& c : text) c = static_cast<std::filesystem::path::value_type>(std::towlower(static_cast<wint_t>(c)));
        return std::filesystem::path(text);
    };
    const std::filesystem::path relative = comparable(resolved_parent).lexically_relative(comparable(resolved_directory));
    if (relative.empty() || *relative.begin() == "..") return std::nullopt;
    return joined;
}

}  // namespace torvix
