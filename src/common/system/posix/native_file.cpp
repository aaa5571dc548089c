/*
 * Implements an open file as one owned POSIX descriptor: open and create_unique hand it out, moves
 * pass it on, and close or the destructor ends it. Reads, writes and lock attempts start again
 * when a signal interrupts them, and failures come back as errno values in an error code. read and
 * write_all advance the file's position, while read_at and write_all_at take an offset and leave
 * the position alone.
 */
#include "common/system/native_file.hpp"
#include "common/system/posix/stat_status.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <utility>

namespace torvix {

namespace {

std::error_code last_error() { return {errno, std::generic_category()}; }

int descriptor_of(std::intptr_t handle) { return static_cast<int>(handle); }

}  // namespace

// Kinds other than regular file, directory and link, such as sockets and devices, keep the default
// OTHER.
FileStatus file_status_of(const struct stat& status) {
    FileStatus result;
    if (S_ISREG(status.st_mode)) {
        result.kind = FileKind::REGULAR;
    } else if (S_ISDIR(status.st_mode)) {
        result.kind = FileKind::DIRECTORY;
    } else if (S_ISLNK(status.st_mode)) {
        result.kind = FileKind::SYMLINK;
    }
    result.size = static_cast<std::uint64_t>(status.st_size);
#if defined(__APPLE__)
    const timespec& changed = status.st_mtimespec;
#else
    const timespec& changed = status.st_mtim;
#endif
    // The seconds are widened to 64 bits before the multiplication. A time of 2 seconds and 5
    // nanoseconds gives 2,000,000,005.
    result.modification_time_ns = static_cast<std::int64_t>(changed.tv_sec) * 1'000'000'000 + changed.tv_nsec;
    result.owner_id = static_cast<std::uint32_t>(status.st_uid);
    // The mask drops the file type bits: 0100644 becomes 0644.
    result.mode = static_cast<std::uint32_t>(status.st_mode & 07777);
    return result;
}

// The source is left without a descriptor, so that two objects never close the same one.
NativeFile::NativeFile(NativeFile&& other) noexcept : handle_(std::exchange(other.handle_, INVALID_HANDLE)) {}

NativeFile& NativeFile::operator=(NativeFile&& other) noexcept {
    // Without this test a self-move would close the descriptor and then keep its stale number.
    if (this != &other) {
        if (is_open()) ::close(descriptor_of(handle_));
        handle_ = std::exchange(other.handle_, INVALID_HANDLE);
    }
    return *this;
}

NativeFile::~NativeFile() {
    if (is_open()) ::close(descriptor_of(handle_));
}

std::optional<NativeFile> NativeFile::open(const std::filesystem::path& path, FileOpening opening,
                                           std::error_code& error) {
    // O_NONBLOCK keeps the opening of a FIFO from waiting for a writer, and O_NOFOLLOW makes it
    // fail when the last part of the path is a link. O_CLOEXEC keeps the descriptor out of
    // programs started later, where an inherited copy would hold a lock after this one is closed.
    const int flags = opening == FileOpening::READ ? O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC
                                                   : O_RDWR | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC;
    // The mode counts only when the file is created, and the process's mask is taken from it.
    const int descriptor = ::open(path.c_str(), flags, 0666);
    if (descriptor < 0) {
        error = last_error();
        return std::nullopt;
    }
    return NativeFile(descriptor);
}

std::optional<NativeFile> NativeFile::create_unique(const std::filesystem::path& stem, std::string_view suffix,
                                                    std::filesystem::path& created, std::error_code& error) {
    std::string name = stem.string();
    name += "XXXXXX";
    // mkostemps is told the suffix length to find the X's: with ".tmp" it replaces the six
    // characters before the last four.
    name += suffix;
    // O_EXCL (implied) refuses an existing name, link or not; the mode is the user's alone.
    const int descriptor = ::mkostemps(name.data(), static_cast<int>(suffix.size()), O_CLOEXEC);
    if (descriptor < 0) {
        error = last_error();
        return std::nullopt;
    }
    // By now the X's in `name` have been replaced by the characters chosen.
    created = std::move(name);
    return NativeFile(descriptor);
}

std::optional<FileStatus> NativeFile::status(std::error_code& error) const {
    struct stat status {};
    if (::fstat(descriptor_of(handle_), &status) != 0) {
        error = last_error();
        return std::nullopt;
    }
    return file_status_of(status);
}

std::optional<std::size_t> NativeFile::read(char* data, std::size_t count, std::error_code& error) {
    while (true) {
        const ssize_t got = ::read(descriptor_of(handle_), data, count);
        // A short read is passed on as it is, so a caller that needs all `count` bytes must call
        // again.
        if (got >= 0) return static_cast<std::size_t>(got);
        if (errno == EINTR) continue;
        error = last_error();
        return std::nullopt;
    }
}

std::optional<std::size_t> NativeFile::read_at(std::uint64_t offset, char* data, std::size_t count,
                                               std::error_code& error) const {
    while (true) {
        const ssize_t got = ::pread(descriptor_of(handle_), data, count, static_cast<off_t>(offset));
        if (got >= 0) return static_cast<std::size_t>(got);
        if (errno == EINTR) continue;
        error = last_error();
        return std::nullopt;
    }
}

bool NativeFile::write_all(std::string_view bytes, std::error_code& error) {
    // One write may take only part of the bytes: if 4 of 10 are taken, the next round offers the
    // other 6. Empty input succeeds without a write.
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor_of(handle_), bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            error = last_error();
            // What earlier rounds wrote stays in the file.
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool NativeFile::write_all_at(std::uint64_t offset, std::string_view bytes, std::error_code& error) {
    while (!bytes.empty()) {
        const ssize_t written = ::pwrite(descriptor_of(handle_), bytes.data(), bytes.size(), static_cast<off_t>(offset));
        if (written < 0) {
            if (errno == EINTR) continue;
            error = last_error();
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
        // The offset moves along with the bytes: after 4 of 10 bytes at offset 100, the remaining
        // 6 go to offset 104.
        offset += static_cast<std::uint64_t>(written);
    }
    return true;
}

bool NativeFile::set_permissions(std::uint32_t mode, std::error_code& error) {
    // The process's mask plays no part here, unlike when a file is created.
    if (::fchmod(descriptor_of(handle_), static_cast<mode_t>(mode & 07777)) == 0) return true;
    error = last_error();
    return false;
}

bool NativeFile::sync(std::error_code& error) {
    if (::fsync(descriptor_of(handle_)) == 0) return true;
    error = last_error();
    return false;
}

LockAttempt NativeFile::try_lock_exclusive(std::error_code& error) {
    // The lock belongs to this opening of the file, so a second opening in the same process finds
    // it busy too.
    while (::flock(descriptor_of(handle_), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        // A lock held elsewhere is an ordinary outcome, so `error` is left untouched.
        if (errno == EWOULDBLOCK) return LockAttempt::BUSY;
        error = last_error();
        return LockAttempt::FAILED;
    }
    return LockAttempt::LOCKED;
}

bool NativeFile::close(std::error_code& error) {
    // The handle is cleared first, so the destructor does not close the same number again, even
    // when this close fails.
    const int descriptor = descriptor_of(std::exchange(handle_, INVALID_HANDLE));
    // Write errors of network and full file systems may first show at close.
    if (::close(descriptor) == 0) return true;
    error = last_error();
    return false;
}

}  // namespace torvix
