#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace torvix {

// The file name joined to the directory, or nothing when the result could lie outside it: an
// absolute name, a ".." component, a NUL character, or a parent directory that resolves (through links) to a
// place outside. Update documents come from elsewhere and must never reach other files.
std::optional<std::filesystem::path> try_join_inside(const std::filesystem::path& directory,
                                                     const std::filesystem::path& filename);

// The name for a message about a refused name: a NUL, which would end the message, as "\0".
std::string refused_name_text(const std::filesystem::path& filename);

// Whether the name alone is relative and free of ".." components and of NUL characters; on
// Windows also free of the components find_windows_name_fault refuses.
bool is_lexically_contained(const std::filesystem::path& filename);

// Whether Windows would take a name component for something other than the file it names: a
// device name (CON, PRN, AUX, NUL, COM0 to COM9, LPT0 to LPT9, also with an extension), a
// trailing dot or blank (which Windows drops, so "a." is "a"), or a character Windows reserves
// ("<>:\"|?*" and control characters; "a:b" names a stream of the file "a").
bool has_windows_name_fault(std::string_view component);

}  // namespace torvix
