#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "common/system/native_file.hpp"

namespace torvix {

// An exclusive lock on a lock file, held while the object lives, by which processes (and
// threads) that read, change and write the same file take turns. The lock file itself stays:
// removing it would let a newcomer lock a new file while an old holder still works.
class FileLock {
public:
    // Creates the lock file if needed and waits up to `timeout` for the lock; nothing, with the
    // reason, when the file cannot be opened or the wait runs out.
    [[nodiscard]] static std::optional<FileLock> try_acquire(const std::filesystem::path& lock_path,
                                                             std::chrono::milliseconds timeout, std::string& reason);

private:
    explicit FileLock(NativeFile file) : file_(std::move(file)) {}

    // Closing the file lets the lock go.
    NativeFile file_;
};

}  // namespace torvix
