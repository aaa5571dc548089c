#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

namespace torvix {

enum class FileKind { REGULAR, DIRECTORY, SYMLINK, OTHER };

// What the system says of a file. On Windows every file counts as the user's own (the user's
// folders are private by their access lists) and `mode` is 0644 or, with the read-only
// attribute, 0444 (0755 and 0555 for directories).
struct FileStatus {
    FileKind kind = FileKind::OTHER;
    std::uint64_t size = 0;
    // Nanoseconds since 1970-01-01 UTC.
    std::int64_t modification_time_ns = 0;
    std::uint32_t owner_id = 0;
    // Permission bits (07777).
    std::uint32_t mode = 0;
};

enum class FileOpening {
    // An existing file, for reading. Never blocks, not even on a FIFO without a writer.
    READ,
    // For reading and writing, created when missing, never through a link at the name: a lock file.
    READ_WRITE_CREATE,
};

enum class LockAttempt { LOCKED, BUSY, FAILED };

// An open file of the operating system, closed when the object goes. Errors come as
// std::error_code in the generic category wherever the system's error has an errno value, so
// that messages read the same on every platform.
class NativeFile {
public:
    NativeFile() = default;
    NativeFile(NativeFile&& other) noexcept;
    NativeFile& operator=(NativeFile&& other) noexcept;
    NativeFile(const NativeFile&) = delete;
    NativeFile& operator=(const NativeFile&) = delete;
    ~NativeFile();

    [[nodiscard]] static std::optional<NativeFile> open(const std::filesystem::path& path, FileOpening opening,
                                                        std::error_code& error);
    // A new file "{stem}XXXXXX{suffix}" (six letters or digits) created exclusively, never
    // through a link planted at its name, readable and writable by the user alone; its name
    // goes to `created`.
    [[nodiscard]] static std::optional<NativeFile> create_unique(const std::filesystem::path& stem,
                                                                 std::string_view suffix,
                                                                 std::filesystem::path& created,
                                                                 std::error_code& error);

    [[nodiscard]] bool is_open() const { return handle_ != INVALID_HANDLE; }
    [[nodiscard]] std::optional<FileStatus> status(std::error_code& error) const;
    // Up to `count` bytes: the number read, 0 at the end, nothing on failure.
    [[nodiscard]] std::optional<std::size_t> read(char* data, std::size_t count, std::error_code& error);
    [[nodiscard]] std::optional<std::size_t> read_at(std::uint64_t offset, char* data, std::size_t count,
                                                     std::error_code& error) const;
    [[nodiscard]] bool write_all(std::string_view bytes, std::error_code& error);
    [[nodiscard]] bool write_all_at(std::uint64_t offset, std::string_view bytes, std::error_code& error);
    // Sets the permission bits; on Windows only the owner's write bit counts, as the
    // read-only attribute.
    [[nodiscard]] bool set_permissions(std::uint32_t mode, std::error_code& error);
    // Flushes the file's data to the disk.
    [[nodiscard]] bool sync(std::error_code& error);
    // An exclusive lock on the whole file, let go when the file is closed; never waits.
    [[nodiscard]] LockAttempt try_lock_exclusive(std::error_code& error);
    // Closes now, so that a late write error can be reported.
    [[nodiscard]] bool close(std::error_code& error);

private:
    // A descriptor on POSIX, a HANDLE on Windows; both use -1 for none.
    using Handle = std::intptr_t;
    static constexpr Handle INVALID_HANDLE = -1;
    explicit NativeFile(Handle handle) : handle_(handle) {}

    Handle handle_ = INVALID_HANDLE;
};

}  // namespace torvix
