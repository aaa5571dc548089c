#pragma once

#include <filesystem>

namespace torvix {

// Renames the file (or link) to a name that must be free: an existing file there is never
// replaced, and the rename fails with "File exists". Throws std::filesystem::filesystem_error.
void rename_without_replacing(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace torvix
