#include "common/system/file_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <thread>
#include <utility>

namespace torvix {

namespace {

constexpr std::chrono::milliseconds POLL_INTERVAL{20};

std::string reason_of(int error_number) { return std::generic_category().message(error_number); }

}  // namespace

std::optional<FileLock> FileLock::try_acquire(const std::filesystem::path& lock_path,
                                              std::chrono::milliseconds timeout, std::string& reason) {
    // Never through a link planted at its name: the lock file is opened for writing.
    const int descriptor = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
    if (descriptor < 0) {
        reason = reason_of(errno);
        return std::nullopt;
    }
    FileLock lock(descriptor);
    // Polled rather than waited for, so that a holder that never lets go costs only the time-out.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) {
            reason = reason_of(errno);
            return std::nullopt;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            reason = "another process holds it";
            return std::nullopt;
        }
        std::this_thread::sleep_for(POLL_INTERVAL);
    }
    return lock;
}

FileLock::FileLock(FileLock&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        if (descriptor_ >= 0) ::close(descriptor_);
        descriptor_ = std::exchange(other.descriptor_, -1);
    }
    return *this;
}

// Closing the descriptor lets the lock go.
FileLock::~FileLock() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

}  // namespace torvix
