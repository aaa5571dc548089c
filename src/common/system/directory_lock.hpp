#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace torvix {

// An exclusive lock on a directory, held while the object lives. The system releases it when
// the process ends in any way, so a lock that can be taken means that no living process is
// working in the directory.
class DirectoryLock {
public:
    // The lock, or nothing when another holder has it. Throws std::system_error when the
    // directory can't be opened.
    static std::optional<DirectoryLock> try_acquire(const std::filesystem::path& directory);

    DirectoryLock(DirectoryLock&& other) noexcept;
    DirectoryLock& operator=(DirectoryLock&&) = delete;
    DirectoryLock(const DirectoryLock&) = delete;
    DirectoryLock& operator=(const DirectoryLock&) = delete;
    ~DirectoryLock();

private:
    // A descriptor on POSIX, a HANDLE on Windows.
    using Handle = std::intptr_t;
    explicit DirectoryLock(Handle handle) : handle_(handle) {}

    Handle handle_;
};

}  // namespace torvix
