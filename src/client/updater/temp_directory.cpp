#include "client/updater/temp_directory.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <vector>

#include "client/updater/file_attributes.hpp"
#include "common/util/file_io.hpp"
#include "common/util/quote.hpp"

namespace torvix {

std::filesystem::path TempDirectory::path_of(std::string_view filename) const {
    std::string prefixed(FILE_PREFIX);
    prefixed += filename;
    return path_ / prefixed;
}

void TempDirectory::store_file(std::string_view filename, std::string_view content, bool is_executable) {
    const std::filesystem::path name(filename);
    if (name.filename() != name) {
        throw TempDirectoryError("Temporary filename " + in_quotes(filename) +
                                 " may not contain directory components");
    }
    const std::filesystem::path filepath = path_of(filename);
    try {
        write_file_atomically(filepath, content);
    } catch (const std::system_error& error) {
        throw TempDirectoryError("Unable to store file " + in_quotes(filepath.string()) + ": " +
                                 error.code().message());
    }
    try {
        set_file_attributes(filepath, FileAttributeFlags{.is_executable = is_executable, .is_readonly = false});
    } catch (const std::filesystem::filesystem_error& error) {
        throw TempDirectoryError("Unable to set attributes of file " + in_quotes(filepath.string()) + ": " +
                                 error.code().message());
    }
}

void TempDirectory::destroy() {
    const auto fail = [this](const std::error_code& error) {
        throw TempDirectoryError("Failed to delete temp directory " + in_quotes(path_.string()) + ": " +
                                 error.message());
    };
    std::error_code error;
    // Listed first, so that deleting never disturbs the listing.
    std::vector<std::filesystem::path> list_of_entries;
    for (std::filesystem::directory_iterator it(path_, error), end; !error && it != end; it.increment(error)) {
        list_of_entries.push_back(it->path());
    }
    if (error) fail(error);
    for (const auto& entry : list_of_entries) {
        if (!entry.filename().string().starts_with(FILE_PREFIX)) {
            throw TempDirectoryError("Refusing to delete temp file " + in_quotes(entry.string()) +
                                     " because it doesn't start with " + in_quotes(FILE_PREFIX));
        }
        std::filesystem::remove(entry, error);
        if (error) fail(error);
    }
    std::filesystem::remove(path_, error);
    if (error) fail(error);
}

std::unique_ptr<ITempDirectory> TempDirectoryCreator::create() const {
    std::string name_template = (parent_directory_ / (std::string(DIRECTORY_PREFIX) + "XXXXXX")).string();
    // mkdtemp makes the directory readable, writable and searchable by its owner only.
    if (mkdtemp(name_template.data()) == nullptr) {
        throw TempDirectoryError("Cannot create temp directory: " + std::string(std::strerror(errno)));
    }
    std::error_code error;
    std::filesystem::path directory = std::filesystem::absolute(name_template, error);
    if (error) throw TempDirectoryError("Cannot create temp directory: " + error.message());
    return std::make_unique<TempDirectory>(directory.lexically_normal());
}

}  // namespace torvix
