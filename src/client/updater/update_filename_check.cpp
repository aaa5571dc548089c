/*
 * Tells whether a relative file name could be created under a directory, first from the text of
 * the name alone, then from what the disk holds along its parents. Both functions return the first
 * fault they meet as text for a message, and an empty optional when they find none.
 */
#include "client/updater/update_filename_check.hpp"

#include <system_error>

#include "client/updater/manifest/schema_path.hpp"
#include "common/system/file_system.hpp"
#include "common/util/number_text.hpp"
#include "common/util/quote.hpp"

namespace torvix {

std::optional<std::string> try_find_filename_fault(const std::filesystem::path& filename) {
    const std::string text = path_text(filename);
    if (text.empty()) return "the name is empty";
    if (text.size() > MAX_PATH_BYTES) {
        return "the name is longer than " + with_thousands_commas(static_cast<std::int64_t>(MAX_PATH_BYTES)) + " bytes";
    }
    // "x/." names the directory x.
    if (filename.filename() == ".") return "the name ends with a '.' component";
    // Iterating "a/b/" gives "a", "b" and "", so an empty component can come only from a trailing
    // separator; a doubled one inside the name gives none.
    for (const auto& component : filename.relative_path()) {
        const std::string component_text = component.string();
        // A trailing separator gives an empty last component: a directory's name, not a file's.
        if (component_text.empty()) return "the name ends with a directory separator";
        if (component_text.size() > MAX_COMPONENT_BYTES) {
            return "the component " + in_quotes(component_text.substr(0, 32) + "...") + " is longer than " +
                   std::to_string(MAX_COMPONENT_BYTES) + " bytes";
        }
    }
    return std::nullopt;
}

std::optional<std::string> try_find_parent_fault(const std::filesystem::path& directory,
                                                 const std::filesystem::path& filename) {
    // The limit applies to the absolute path: a directory of 4000 bytes and a name of 100 make
    // 4101 with the separator, too long although the name passes alone.
    const std::filesystem::path joined = directory.empty() ? filename : directory / filename;
    if (std::filesystem::absolute(joined).string().size() > MAX_PATH_BYTES) {
        return "the full path is longer than " + with_thousands_commas(static_cast<std::int64_t>(MAX_PATH_BYTES)) +
               " bytes";
    }
    // A name without a parent skips the loop below, so the directory itself is then tested for
    // writing.
    std::filesystem::path nearest_existing = directory.empty() ? std::filesystem::path(".") : directory;
    std::filesystem::path parent = directory;
    const std::filesystem::path parent_name = filename.parent_path();
    for (const auto& component : parent_name) {
        parent = parent.empty() ? component : parent / component;
        std::error_code error;
        // Links are followed: one to a directory inside is a directory (try_join_inside has
        // made sure that it stays inside).
        const auto status = std::filesystem::status(parent, error);
        if (error && error != std::errc::no_such_file_or_directory && error != std::errc::not_a_directory)
            return path_text(parent) + ": " + error.message();
        // Nothing can exist below a missing component. For "a/b/c.txt" with only "a" present, "b"
        // would have to be made in "a", so "a" is the directory tested.
        if (!std::filesystem::exists(status)) break;
        if (!std::filesystem::is_directory(status)) return in_quotes(path_text(parent)) + " is not a directory";
        nearest_existing = parent;
    }
    if (!is_writable_directory(nearest_existing)) {
        return "the directory " + in_quotes(path_text(nearest_existing)) + " is not writable";
    }
    return std::nullopt;
}

}  // namespace torvix
