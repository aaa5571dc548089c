#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace torvix {

// The longest name of one path component and of a whole path that the system accepts.
inline constexpr std::size_t MAX_COMPONENT_BYTES = 255;
inline constexpr std::size_t MAX_PATH_BYTES = 4095;

// Why a relative file name of an update can't name a file, or nothing when it can: an empty
// component (a trailing "/"), a final "." component, a component longer than MAX_COMPONENT_BYTES, or a
// name longer than MAX_PATH_BYTES. Names that could leave the directory are try_join_inside's
// concern.
std::optional<std::string> try_find_filename_fault(const std::filesystem::path& filename);

// Why the file can't be made under the directory as things stand on disk, or nothing: a parent
// that exists but is not a directory (a path through a file), the nearest existing parent not
// writable, or the joined path too long.
std::optional<std::string> try_find_parent_fault(const std::filesystem::path& directory,
                                                 const std::filesystem::path& filename);

}  // namespace torvix
