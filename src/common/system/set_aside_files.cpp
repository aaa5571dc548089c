/*
 * Finds files whose names are one of the given names followed by SET_ASIDE_INFIX and six ASCII
 * letters or digits. The paths are first grouped by parent directory, so that a directory shared
 * by many of them is listed once; each entry's name is then cut back to its original and looked up
 * among the names wanted there. A directory that cannot be listed adds nothing and raises no
 * error.
 */
#include <map>
#include <set>

#include "common/system/file_system.hpp"

namespace torvix {

namespace {

constexpr std::size_t SUFFIX_LENGTH = 6;

// The name of the file that `name` was set aside from, or empty when it is none.
std::string_view original_name_of(std::string_view name) {
    // At least one character must precede the infix, which also keeps the subtraction below from
    // wrapping around.
    if (name.size() <= SET_ASIDE_INFIX.size() + SUFFIX_LENGTH) return {};
    const std::size_t infix = name.size() - SUFFIX_LENGTH - SET_ASIDE_INFIX.size();
    if (name.substr(infix, SET_ASIDE_INFIX.size()) != SET_ASIDE_INFIX) return {};
    for (const char c : name.substr(infix + SET_ASIDE_INFIX.size())) {
        const bool alphanumeric = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!alphanumeric) return {};
    }
    return name.substr(0, infix);
}

}  // namespace

std::vector<std::filesystem::path> find_set_aside_files(const std::vector<std::filesystem::path>& list_of_paths) {
    std::map<std::filesystem::path, std::set<std::string, std::less<>>> names_by_directory;
    for (const auto& path : list_of_paths) {
        if (path.has_filename()) names_by_directory[path.parent_path()].insert(path.filename().string());
    }
    std::vector<std::filesystem::path> list_of_found;
    for (const auto& [directory, names] : names_by_directory) {
        std::error_code error;
        // A bare file name has an empty parent, which cannot be listed; results are still joined
        // to the empty parent, so they come back bare too.
        const std::filesystem::path listed = directory.empty() ? std::filesystem::path(".") : directory;
        for (std::filesystem::directory_iterator it(listed, error), end; !error && it != end; it.increment(error)) {
            const std::string entry_name = it->path().filename().string();
            const std::string_view original = original_name_of(entry_name);
            if (original.empty() || !names.contains(original)) continue;
            std::error_code entry_error;
            if (!it->is_regular_file(entry_error) || it->is_symlink(entry_error) || entry_error) continue;
            list_of_found.push_back(directory / entry_name);
        }
    }
    return list_of_found;
}

}  // namespace torvix
