#include "common/util/regular_file_reader.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace torvix {

namespace {

constexpr const char* NOT_A_REGULAR_FILE = "Not a regular file";

}  // namespace

std::optional<RegularFileReader> RegularFileReader::try_open(const std::filesystem::path& path, std::string& error,
                                                             std::uint64_t max_size) {
    // Non-blocking, so that opening a FIFO without a writer returns at once instead of waiting.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        error = std::strerror(errno);
        ::close(fd);
        return std::nullopt;
    }
    if (!S_ISREG(status.st_mode)) {
        error = S_ISDIR(status.st_mode) ? std::strerror(EISDIR) : NOT_A_REGULAR_FILE;
        ::close(fd);
        return std::nullopt;
    }
    const auto size = static_cast<std::uint64_t>(status.st_size);
    if (size > max_size) {
        error = std::strerror(EFBIG);
        ::close(fd);
        return std::nullopt;
    }
    return RegularFileReader(fd, size, max_size);
}

RegularFileReader::RegularFileReader(RegularFileReader&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      size_(other.size_),
      max_size_(other.max_size_),
      total_read_(other.total_read_) {}

RegularFileReader& RegularFileReader::operator=(RegularFileReader&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        size_ = other.size_;
        max_size_ = other.max_size_;
        total_read_ = other.total_read_;
    }
    return *this;
}

RegularFileReader::~RegularFileReader() {
    if (fd_ >= 0) ::close(fd_);
}

std::optional<std::size_t> RegularFileReader::try_read(char* data, std::size_t count, std::string& error) {
    while (true) {
        const ssize_t got = ::read(fd_, data, count);
        if (got < 0) {
            if (errno == EINTR) continue;
            error = std::strerror(errno);
            return std::nullopt;
        }
        total_read_ += static_cast<std::uint64_t>(got);
        // The file grew past the bound while it was read.
        if (total_read_ > max_size_) {
            error = std::strerror(EFBIG);
            return std::nullopt;
        }
        return static_cast<std::size_t>(got);
    }
}

}  // namespace torvix
