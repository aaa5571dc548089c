#include "common/util/file_io.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

#include "common/system/file_system.hpp"
#include "common/util/regular_file_reader.hpp"

namespace torvix {

namespace {

constexpr std::string_view TEMP_INFIX = ".tmp-";
// As many links as the system follows before it gives up with ELOOP.
constexpr int MAX_LINKS_FOLLOWED = 40;

// The file a write to `path` should replace: the final target of a chain of symbolic links.
std::filesystem::path resolve_links(const std::filesystem::path& path) {
    std::filesystem::path target = path;
    for (int followed = 0;; ++followed) {
        std::error_code error;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(target, error))) return target;
        if (followed == MAX_LINKS_FOLLOWED) throw std::system_error(ELOOP, std::generic_category(), "resolve link");
        const std::filesystem::path next = std::filesystem::read_symlink(target);
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
}

// The mode for the written file: the one asked for, else the existing file's, else what a plain
// write would create.
std::uint32_t mode_for(const std::filesystem::path& target, std::optional<std::filesystem::perms> permissions) {
    if (permissions) return static_cast<std::uint32_t>(*permissions & std::filesystem::perms::mask);
    std::error_code error;
    if (const auto status = file_status(target, true, error)) return status->mode;
    return default_new_file_mode();
}

}  // namespace

std::optional<std::string> try_read_file(const std::filesystem::path& path, std::string* error) {
    std::string reason;
    auto reader = RegularFileReader::try_open(path, reason);
    if (!reader) {
        if (error != nullptr) *error = reason;
        return std::nullopt;
    }
    // Read in large blocks: the data files are hundreds of megabytes.
    std::string content;
    content.reserve(static_cast<std::size_t>(reader->size()));
    std::string block(std::size_t{1} << 20, '\0');
    while (true) {
        const auto got = reader->try_read(block.data(), block.size(), reason);
        if (!got) {
            if (error != nullptr) *error = reason;
            return std::nullopt;
        }
        if (*got == 0) return content;
        content.append(block.data(), *got);
    }
}

AtomicFileWriter::AtomicFileWriter(const std::filesystem::path& path, LinkHandling links,
                                   std::optional<std::filesystem::perms> permissions)
    : target_(links == LinkHandling::WRITE_THROUGH_LINK ? resolve_links(path) : path),
      mode_(mode_for(target_, permissions)) {
    std::filesystem::path stem = target_;
    stem += TEMP_INFIX;
    std::error_code error;
    std::optional<NativeFile> file = NativeFile::create_unique(stem, "", temp_path_, error);
    if (!file) throw std::system_error(error, "create " + stem.string() + "XXXXXX");
    file_ = std::move(*file);
}

AtomicFileWriter::~AtomicFileWriter() {
    if (!file_.is_open()) return;
    file_ = NativeFile();
    std::error_code ignored;
    std::filesystem::remove(temp_path_, ignored);
}

void AtomicFileWriter::fail(const char* what, std::error_code error) {
    file_ = NativeFile();
    std::error_code ignored;
    std::filesystem::remove(temp_path_, ignored);
    throw std::system_error(error, what);
}

void AtomicFileWriter::write(std::string_view data) {
    if (!file_.is_open()) throw std::system_error(EBADF, std::generic_category(), "write");
    std::error_code error;
    if (!file_.write_all(data, error)) fail("write", error);
}

void AtomicFileWriter::commit() {
    if (!file_.is_open()) throw std::system_error(EBADF, std::generic_category(), "commit");
    std::error_code error;
    // The temporary was made for the user alone.
    if (!file_.set_permissions(mode_, error)) fail("chmod", error);
    if (!file_.sync(error)) fail("fsync", error);
    if (!file_.close(error)) fail("close", error);
    // On Windows a program or DLL in use is set aside, so that its new release still lands.
    if (!replace_file(temp_path_, target_, error)) {
        std::error_code ignored;
        std::filesystem::remove(temp_path_, ignored);
        throw std::system_error(error, "rename");
    }
}

void write_file_atomically(const std::filesystem::path& path, std::string_view content, LinkHandling links,
                           std::optional<std::filesystem::perms> permissions) {
    AtomicFileWriter writer(path, links, permissions);
    writer.write(content);
    writer.commit();
}

std::vector<std::filesystem::path> find_stale_write_temporaries(const std::vector<std::filesystem::path>& list_of_paths,
                                                                std::chrono::seconds minimum_age) {
    return find_suffixed_files_beside(list_of_paths, TEMP_INFIX, minimum_age);
}

}  // namespace torvix
