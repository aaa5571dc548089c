#include "client/updater/contained_path.hpp"

#include <algorithm>
#include <system_error>

#include "client/updater/manifest/schema_path.hpp"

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

bool is_lexically_contained(const std::filesystem::path& filename) {
    if (filename.empty() || filename.has_root_path()) return false;
    // The system reads a name only up to a NUL: "..\0x" is checked as one name but opened as "..".
    if (filename.native().find('\0') != std::filesystem::path::string_type::npos) return false;
    return std::none_of(filename.begin(), filename.end(),
                        [](const std::filesystem::path& component) { return component == ".."; });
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
    const std::filesystem::path relative = resolved_parent.lexically_relative(resolved_directory);
    if (relative.empty() || *relative.begin() == "..") return std::nullopt;
    return joined;
}

}  // namespace torvix
