#include "common/system/file_lock.hpp"

#include <thread>
#include <utility>

namespace torvix {

namespace {

constexpr std::chrono::milliseconds POLL_INTERVAL{20};

}  // namespace

std::optional<FileLock> FileLock::try_acquire(const std::filesystem::path& lock_path,
                                              std::chrono::milliseconds timeout, std::string& reason) {
    std::error_code error;
    // Never through a link planted at its name: the lock file is opened for writing.
    std::optional<NativeFile> file = NativeFile::open(lock_path, FileOpening::READ_WRITE_CREATE, error);
    if (!file) {
        reason = error.message();
        return std::nullopt;
    }
    // Polled rather than waited for, so that a holder that never lets go costs only the time-out.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        switch (file->try_lock_exclusive(error)) {
            case LockAttempt::LOCKED: return FileLock(std::move(*file));
            case LockAttempt::FAILED: reason = error.message(); return std::nullopt;
            case LockAttempt::BUSY: break;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            reason = "another process holds it";
            return std::nullopt;
        }
        std::this_thread::sleep_for(POLL_INTERVAL);
    }
}

}  // namespace torvix
