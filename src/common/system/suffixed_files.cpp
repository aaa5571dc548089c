/*
 * Finds files beside the given paths whose names are a given name plus the caller's infix and six
 * ASCII letters or digits, and whose last write is at least `minimum_age` ago. Names are grouped
 * by directory first, so that one listing serves all paths in it. Entries that fail a check or
 * cannot be examined are skipped without an error.
 */
#include <map>
#include <set>

#include "common/system/file_system.hpp"

namespace torvix {

namespace {

constexpr std::size_t SUFFIX_LENGTH = 6;

// The name of the file that `name` is a suffixed copy of, or empty when it is none.
std::string_view original_name_of(std::string_view name, std::string_view infix_text) {
    if (name.size() <= infix_text.size() + SUFFIX_LENGTH) return {};
    // The infix is located by counting back from the end, so an original name that contains the
    // infix itself is still recovered whole.
    const std::size_t infix = name.size() - SUFFIX_LENGTH - infix_text.size();
    if (name.substr(infix, infix_text.size()) != infix_text) return {};
    for (const char c : name.substr(infix + infix_text.size())) {
        const bool alphanumeric = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!alphanumeric) return {};
    }
    return name.substr(0, infix);
}

}  // namespace

std::vector<std::filesystem::path> find_suffixed_files_beside(const std::vector<std::filesystem::path>& list_of_paths,
                                                              std::string_view infix, std::chrono::seconds minimum_age) {
    // The transparent comparison lets `contains` below take a string_view without building a
    // string.
    std::map<std::filesystem::path, std::set<std::string, std::less<>>> names_by_directory;
    for (const auto& path : list_of_paths) {
        if (path.has_filename()) names_by_directory[path.parent_path()].insert(path.filename().string());
    }
    // Taken once, so that all entries are measured against the same moment.
    const auto now = std::filesystem::file_time_type::clock::now();
    std::vector<std::filesystem::path> list_of_found;
    for (const auto& [directory, names] : names_by_directory) {
        std::error_code error;
        const std::filesystem::path listed = directory.empty() ? std::filesystem::path(".") : directory;
        for (std::filesystem::directory_iterator it(listed, error), end; !error && it != end; it.increment(error)) {
            const std::string entry_name = it->path().filename().string();
            const std::string_view original = original_name_of(entry_name, infix);
            if (original.empty() || !names.contains(original)) continue;
            std::error_code entry_error;
            // is_regular_file follows links, so a link to a regular file has to be excluded by a
            // test of its own.
            if (!it->is_regular_file(entry_error) || it->is_symlink(entry_error) || entry_error) continue;
            const auto changed = it->last_write_time(entry_error);
            // With a minimum of 60 seconds, a file written 59 seconds ago is skipped and one
            // written exactly 60 seconds ago is listed.
            if (entry_error || now - changed < minimum_age) continue;
            list_of_found.push_back(directory / entry_name);
        }
    }
    return list_of_found;
}

}  // namespace torvix
