/*
 * Takes an exclusive flock on the directory itself, so no lock file is made, and keeps the
 * descriptor in the object until the destructor closes it and lets the lock go.
 */
#include "common/system/directory_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace torvix {

std::optional<DirectoryLock> DirectoryLock::try_acquire(const std::filesystem::path& directory) {
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) throw std::system_error(errno, std::generic_category(), "open " + directory.string());
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, because close may overwrite errno before it is tested.
        const int saved_errno = errno;
        if (saved_errno == EINTR) continue;
        ::close(fd);
        if (saved_errno == EWOULDBLOCK) return std::nullopt;
        throw std::system_error(saved_errno, std::generic_category(), "lock " + directory.string());
    }
    return DirectoryLock(fd);
}

// The source is left at -1, so its destructor cannot close the descriptor and drop the lock.
DirectoryLock::DirectoryLock(DirectoryLock&& other) noexcept : handle_(other.handle_) { other.handle_ = -1; }

DirectoryLock::~DirectoryLock() {
    if (handle_ >= 0) ::close(static_cast<int>(handle_));
}

}  // namespace torvix
