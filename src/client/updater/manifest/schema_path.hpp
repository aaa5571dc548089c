#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace torvix {

// A document's file name made into a path: "/" separated in documents, the platform's
// separator in the program.
std::filesystem::path path_from_document_text(std::string_view text);

// The platform's text form of a path, as keys, messages and saved documents show it.
std::string path_text(const std::filesystem::path& path);

// Whether two file names name the same file: their components are compared after dropping
// repeated separators and "." components (on Windows both separators count and letter case
// is ignored).
bool paths_equal(const std::filesystem::path& first, const std::filesystem::path& second);

// A text that two file names share exactly when paths_equal holds for them, so that file names
// can be looked up by hash or order instead of compared with each other one by one.
std::string path_identity(const std::filesystem::path& path);

// Whether a document's file name is relative and stays inside the application directory: no
// root, no drive, no ".." component, and at least one real component. A remote document must
// never make the updater touch files elsewhere.
bool is_relative_path_inside(std::string_view text);

}  // namespace torvix
