#include "common/util/file_io.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>

namespace torvix {

std::optional<std::string> try_read_file(const std::filesystem::path& path, std::string* error) {
    std::error_code status_error;
    if (std::filesystem::is_directory(path, status_error)) {
        // A directory opens as a stream on some systems and reads as empty; it is not a file.
        if (error != nullptr) *error = std::strerror(EISDIR);
        return std::nullopt;
    }
    std::ifstream stream(path, std::ios::binary);
    if (!stream) {
        if (error != nullptr) *error = std::strerror(errno);
        return std::nullopt;
    }
    // Read in large blocks: the data files are hundreds of megabytes.
    std::string content;
    std::error_code size_error;
    const auto size = std::filesystem::file_size(path, size_error);
    if (!size_error) content.reserve(size);
    std::string block(std::size_t{1} << 20, '\0');
    while (stream.read(block.data(), static_cast<std::streamsize>(block.size())) || stream.gcount() > 0) {
        content.append(block.data(), static_cast<std::size_t>(stream.gcount()));
    }
    if (stream.bad()) {
        if (error != nullptr) *error = "read error";
        return std::nullopt;
    }
    return content;
}

void write_file_atomically(const std::filesystem::path& path, std::string_view content) {
    std::filesystem::path temp_template = path;
    temp_template += ".tmp-XXXXXX";
    std::string temp_name = temp_template.string();
    const int fd = mkstemp(temp_name.data());
    if (fd < 0) throw std::system_error(errno, std::generic_category(), "create " + temp_name);
    const auto fail = [&](const char* what) {
        const int saved_errno = errno;
        close(fd);
        unlink(temp_name.c_str());
        throw std::system_error(saved_errno, std::generic_category(), what);
    };
    const char* data = content.data();
    std::size_t remaining = content.size();
    while (remaining > 0) {
        const ssize_t written = ::write(fd, data, remaining);
        if (written < 0) {
            if (errno == EINTR) continue;
            fail("write");
        }
        data += written;
        remaining -= static_cast<std::size_t>(written);
    }
    // mkstemp makes owner-only files; give the file the permissions a plain write would.
    const mode_t mask = umask(0);
    umask(mask);
    if (fchmod(fd, 0666 & ~mask) != 0) fail("chmod");
    if (fsync(fd) != 0) fail("fsync");
    if (close(fd) != 0) {
        unlink(temp_name.c_str());
        throw std::system_error(errno, std::generic_category(), "close");
    }
    if (std::rename(temp_name.c_str(), path.c_str()) != 0) {
        const int saved_errno = errno;
        unlink(temp_name.c_str());
        throw std::system_error(saved_errno, std::generic_category(), "rename");
    }
}

}  // namespace torvix
