#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace torvix {

// The whole file as bytes, or nothing (with the system's reason in `error`) when unreadable.
std::optional<std::string> try_read_file(const std::filesystem::path& path, std::string* error = nullptr);

// Writes the file through a temporary file in the same directory and a rename, so that an
// interrupted write never leaves a half-written file. Throws std::system_error on failure.
void write_file_atomically(const std::filesystem::path& path, std::string_view content);

}  // namespace torvix
