#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace torvix {

struct FileAttributeFlags {
    bool is_executable = false;
    bool is_readonly = false;
};

// Adds the owner-execute bit and clears the owner-write bit as asked, writing the bits only
// when they change. Returns the words of what was asked ("executable", "read-only"), whether
// or not the file already had them. Throws std::filesystem::filesystem_error.
std::vector<std::string> set_file_attributes(const std::filesystem::path& path, FileAttributeFlags flags);

}  // namespace torvix
