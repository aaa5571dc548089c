#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace torvix {

// The file name joined to the directory, or nothing when the result could lie outside it: an
// absolute name, a ".." component, a NUL character, or a parent directory that resolves (through links) to a
// place outside. Update documents come from elsewhere and must never reach other files.
std::optional<std::filesystem::path> try_join_inside(const std::filesystem::path& directory,
                                                     const std::filesystem::path& filename);

// The name for a message about a refused name: a NUL, which would end the message, as "\0".
std::string refused_name_text(const std::filesystem::path& filename);

// Whether the name alone is relative and free of ".." components and of NUL characters.
bool is_lexically_contained(const std::filesystem::path& filename);

}  // namespace torvix
