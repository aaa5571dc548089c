#include "common/util/file_io.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <system_error>

#include "common/util/regular_file_reader.hpp"

namespace torvix {

namespace {

constexpr std::string_view TEMP_INFIX = ".tmp-";
constexpr std::size_t TEMP_SUFFIX_LENGTH = 6;

// The name of the file that `temp_name` was the temporary of, or empty when it is none.
std::string_view written_name_of(std::string_view temp_name) {
    if (temp_name.size() <= TEMP_INFIX.size() + TEMP_SUFFIX_LENGTH) return {};
    const std::size_t infix = temp_name.size() - TEMP_SUFFIX_LENGTH - TEMP_INFIX.size();
    if (temp_name.substr(infix, TEMP_INFIX.size()) != TEMP_INFIX) return {};
    for (const char c : temp_name.substr(infix + TEMP_INFIX.size())) {
        const bool alphanumeric = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!alphanumeric) return {};
    }
    return temp_name.substr(0, infix);
}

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
mode_t mode_for(const std::filesystem::path& target, std::optional<std::filesystem::perms> permissions) {
    if (permissions) return static_cast<mode_t>(*permissions & std::filesystem::perms::mask);
    struct stat status {};
    if (::stat(target.c_str(), &status) == 0) return status.st_mode & 07777;
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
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
    std::filesystem::path temp_template = target_;
    temp_template += TEMP_INFIX;
    temp_template += "XXXXXX";
    temp_name_ = temp_template.string();
    fd_ = mkstemp(temp_name_.data());
    if (fd_ < 0) throw std::system_error(errno, std::generic_category(), "create " + temp_name_);
}

AtomicFileWriter::~AtomicFileWriter() {
    if (fd_ < 0) return;
    close(fd_);
    unlink(temp_name_.c_str());
}

void AtomicFileWriter::fail(const char* what) {
    const int saved_errno = errno;
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    unlink(temp_name_.c_str());
    throw std::system_error(saved_errno, std::generic_category(), what);
}

void AtomicFileWriter::write(std::string_view data) {
    if (fd_ < 0) throw std::system_error(EBADF, std::generic_category(), "write");
    const char* next = data.data();
    std::size_t remaining = data.size();
    while (remaining > 0) {
        const ssize_t written = ::write(fd_, next, remaining);
        if (written < 0) {
            if (errno == EINTR) continue;
            fail("write");
        }
        next += written;
        remaining -= static_cast<std::size_t>(written);
    }
}

void AtomicFileWriter::commit() {
    if (fd_ < 0) throw std::system_error(EBADF, std::generic_category(), "commit");
    // mkstemp makes owner-only files.
    if (fchmod(fd_, static_cast<mode_t>(mode_)) != 0) fail("chmod");
    if (fsync(fd_) != 0) fail("fsync");
    const int fd = fd_;
    fd_ = -1;
    if (close(fd) != 0) {
        const int saved_errno = errno;
        unlink(temp_name_.c_str());
        throw std::system_error(saved_errno, std::generic_category(), "close");
    }
    if (std::rename(temp_name_.c_str(), target_.c_str()) != 0) {
        const int saved_errno = errno;
        unlink(temp_name_.c_str());
        throw std::system_error(saved_errno, std::generic_category(), "rename");
    }
}

void write_file_atomically(const std::filesystem::path& path, std::string_view content, LinkHandling links,
                           std::optional<std::filesystem::perms> permissions) {
    AtomicFileWriter writer(path, links, permissions);
    writer.write(content);
    writer.commit();
}

std::optional<std::string> try_find_write_refusal(const std::filesystem::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return std::nullopt;
    if (status.st_uid == ::geteuid()) {
        if ((status.st_mode & S_IWUSR) == 0) return std::generic_category().message(EACCES);
        return std::nullopt;
    }
    if (::access(path.c_str(), W_OK) != 0) return std::generic_category().message(errno);
    return std::nullopt;
}

std::vector<std::filesystem::path> find_stale_write_temporaries(const std::vector<std::filesystem::path>& list_of_paths,
                                                                std::chrono::seconds minimum_age) {
    std::map<std::filesystem::path, std::set<std::string, std::less<>>> names_by_directory;
    for (const auto& path : list_of_paths) {
        const std::string name = path.filename().string();
        if (name.empty()) continue;
        names_by_directory[path.parent_path()].insert(name);
    }
    const auto now = std::filesystem::file_time_type::clock::now();
    std::vector<std::filesystem::path> list_of_stale;
    for (const auto& [directory, names] : names_by_directory) {
        std::error_code error;
        const std::filesystem::path listed = directory.empty() ? std::filesystem::path(".") : directory;
        for (std::filesystem::directory_iterator it(listed, error), end; !error && it != end; it.increment(error)) {
            const std::string entry_name = it->path().filename().string();
            const std::string_view written_name = written_name_of(entry_name);
            if (written_name.empty() || !names.contains(written_name)) continue;
            std::error_code entry_error;
            if (!it->is_regular_file(entry_error) || it->is_symlink(entry_error) || entry_error) continue;
            const auto changed = it->last_write_time(entry_error);
            if (entry_error || now - changed < minimum_age) continue;
            list_of_stale.push_back(directory / entry_name);
        }
    }
    return list_of_stale;
}

}  // namespace torvix
