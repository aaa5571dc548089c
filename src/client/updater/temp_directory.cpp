/*
 * Keeps the files of one update in a directory of their own, each under a common name prefix, and
 * removes them together at the end. Content arrives whole or through a staged file that takes its
 * final name on commit; both ways reject names with directory parts and report system errors as
 * TempDirectoryError. Deletion relies on the prefix and refuses to start if an entry lacks it. A
 * separate check tells whether a given path is such a directory directly inside the application
 * directory.
 */
#include "client/updater/temp_directory.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <vector>

#include "client/updater/file_attributes.hpp"
#include "common/system/file_system.hpp"
#include "common/util/file_io.hpp"
#include "common/util/quote.hpp"

namespace torvix {

// Does not check the name itself; store_file and begin_file do so before they call it.
std::filesystem::path TempDirectory::path_of(std::string_view filename) const {
    std::string prefixed(FILE_PREFIX);
    prefixed += filename;
    return path_ / prefixed;
}

namespace {

void check_single_component(std::string_view filename) {
    const std::filesystem::path name(filename);
    // A path equals its own filename() only if it has no directory part: "a.txt" passes,
    // "sub/a.txt" does not.
    if (name.filename() != name) {
        throw TempDirectoryError("Temporary filename " + in_quotes(filename) +
                                 " may not contain directory components");
    }
}

// Being marked as not returning lets open() end in a catch block without a return value.
[[noreturn]] void fail_to_store(const std::filesystem::path& filepath, const std::system_error& error) {
    throw TempDirectoryError("Unable to store file " + in_quotes(filepath.string()) + ": " + error.code().message());
}

void set_stored_attributes(const std::filesystem::path& filepath, bool is_executable) {
    try {
        set_file_attributes(filepath, FileAttributeFlags{.is_executable = is_executable, .is_readonly = false});
    } catch (const std::filesystem::filesystem_error& error) {
        throw TempDirectoryError("Unable to set attributes of file " + in_quotes(filepath.string()) + ": " +
                                 error.code().message());
    }
}

// Written beside its final name, under the prefix, so that destroy() also removes one that a
// killed process left half written.
class StagedTempFile final : public IStagedFile {
public:
    explicit StagedTempFile(std::filesystem::path filepath) : filepath_(std::move(filepath)), writer_(open()) {}

    void write(std::string_view data) override {
        try {
            writer_.write(data);
        } catch (const std::system_error& error) {
            fail_to_store(filepath_, error);
        }
    }

    void commit(bool is_executable) override {
        try {
            writer_.commit();
        } catch (const std::system_error& error) {
            fail_to_store(filepath_, error);
        }
        // Set after the commit, because the file does not exist under its final name before that.
        set_stored_attributes(filepath_, is_executable);
    }

private:
    // Opens the writer from the initialiser list, so that a failure there also surfaces as
    // TempDirectoryError.
    AtomicFileWriter open() const {
        try {
            return AtomicFileWriter(filepath_);
        } catch (const std::system_error& error) {
            fail_to_store(filepath_, error);
        }
    }

    // Must stay declared before writer_: members are initialised in this order, and open() reads
    // the path.
    std::filesystem::path filepath_;
    AtomicFileWriter writer_;
};

}  // namespace

void TempDirectory::store_file(std::string_view filename, std::string_view content, bool is_executable) {
    check_single_component(filename);
    const std::filesystem::path filepath = path_of(filename);
    try {
        write_file_atomically(filepath, content);
    } catch (const std::system_error& error) {
        fail_to_store(filepath, error);
    }
    set_stored_attributes(filepath, is_executable);
}

std::unique_ptr<IStagedFile> TempDirectory::begin_file(std::string_view filename) {
    check_single_component(filename);
    return std::make_unique<StagedTempFile>(path_of(filename));
}

void TempDirectory::destroy() {
    const auto fail = [this](const std::error_code& error) {
        throw TempDirectoryError("Failed to delete temp directory " + in_quotes(path_.string()) + ": " +
                                 error.message());
    };
    std::error_code error;
    // Listed and checked first, so that a refusal leaves every entry in place.
    std::vector<std::filesystem::path> list_of_entries;
    // Advances with increment(error) because ++ would throw. An error ends the loop early, and the
    // test after it keeps a partial list from being taken for the whole.
    for (std::filesystem::directory_iterator it(path_, error), end; !error && it != end; it.increment(error)) {
        list_of_entries.push_back(it->path());
    }
    if (error) fail(error);
    for (const auto& entry : list_of_entries) {
        if (!entry.filename().string().starts_with(FILE_PREFIX)) {
            throw TempDirectoryError("Refusing to delete temp file " + in_quotes(entry.string()) +
                                     " because it doesn't start with " + in_quotes(FILE_PREFIX));
        }
        // Does not follow links, so a link to a directory counts as a link, and removing it leaves
        // its target alone.
        const auto status = std::filesystem::symlink_status(entry, error);
        if (error) fail(error);
        if (!std::filesystem::is_regular_file(status) && !std::filesystem::is_symlink(status)) {
            throw TempDirectoryError("Refusing to delete temp file " + in_quotes(entry.string()) +
                                     " because it is not a file");
        }
    }
    for (const auto& entry : list_of_entries) {
        std::filesystem::remove(entry, error);
        if (error) fail(error);
    }
    // Removes only an empty directory: an entry added since the listing makes this fail instead of
    // being deleted unchecked.
    std::filesystem::remove(path_, error);
    if (error) fail(error);
}

// Returns nothing if the directory qualifies, otherwise the reason. It must carry the prefix, be a
// real directory and lie directly in the application directory.
std::optional<std::string> why_not_update_temp_directory(const std::filesystem::path& directory,
                                                         const std::filesystem::path& application_directory) {
    const std::string refusal = "Not an update temp directory inside the application directory " +
                                in_quotes(application_directory.string());
    std::filesystem::path normal = directory.lexically_normal();
    // A trailing separator leaves an empty filename, so "app/x/" is cut to "app/x" before its name
    // is examined.
    if (normal.filename().empty()) normal = normal.parent_path();
    if (!normal.filename().string().starts_with(TempDirectoryCreator::DIRECTORY_PREFIX)) return refusal;
    std::error_code error;
    // The path itself must be a directory; a link to one is refused, as links are not followed
    // here.
    const auto status = std::filesystem::symlink_status(normal, error);
    if (error) return "Cannot inspect directory: " + error.message();
    if (!std::filesystem::is_directory(status)) return refusal;
    // The parent, links resolved, must be the application directory itself.
    std::filesystem::path parent = std::filesystem::absolute(normal, error).parent_path();
    if (error) return "Cannot inspect directory: " + error.message();
    parent = std::filesystem::canonical(parent, error);
    if (error) return "Cannot inspect directory: " + error.message();
    const std::filesystem::path application = std::filesystem::canonical(application_directory, error);
    if (error) return "Cannot inspect the application directory: " + error.message();
    // Both sides are canonical, so different spellings of one directory compare equal. Only direct
    // children pass: for "/opt/app/sub/x" the parent is "/opt/app/sub", not "/opt/app".
    if (parent != application) return refusal;
    return std::nullopt;
}

std::unique_ptr<ITempDirectory> TempDirectoryCreator::create() const {
    std::error_code error;
    const std::optional<std::filesystem::path> created =
        create_unique_directory(parent_directory_ / DIRECTORY_PREFIX, error);
    if (!created) throw TempDirectoryError("Cannot create temp directory: " + error.message());
    // Made absolute so that the path keeps its meaning if the working directory changes or another
    // process receives it.
    std::filesystem::path directory = std::filesystem::absolute(*created, error);
    if (error) throw TempDirectoryError("Cannot create temp directory: " + error.message());
    return std::make_unique<TempDirectory>(directory.lexically_normal());
}

}  // namespace torvix
