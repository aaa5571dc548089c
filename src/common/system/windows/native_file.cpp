/*
 * Owns a Windows file handle and offers reading, writing, locking and flushing on it. open() and
 * create_unique() produce the object, moving hands the handle over, and close() or the destructor
 * gives it back. The handle is kept as an integer, with INVALID_HANDLE for none, and turned into a
 * HANDLE for the Windows calls. Failures go to the error parameter, and both read methods share
 * read_into, which treats the end of the data as a count of 0.
 */
#include "common/system/native_file.hpp"

#include <algorithm>
#include <utility>

#include "common/system/windows/file_status_of.hpp"
#include "common/system/windows/windows_api.hpp"

namespace torvix {

namespace {

// Sharing delete access lets others rename or delete the file while it is open here. Without it,
// set_aside in file_system.cpp could not move such a file out of the way.
constexpr DWORD SHARE_ALL = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// ReadFile and WriteFile take 32-bit counts.
constexpr std::size_t MAX_TRANSFER = std::size_t{1} << 30;

HANDLE handle_of(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }
std::intptr_t value_of(HANDLE handle) { return reinterpret_cast<std::intptr_t>(handle); }

OVERLAPPED at_offset(std::uint64_t offset) {
    OVERLAPPED overlapped{};
    // The 64-bit offset is split in halves: 5 GiB, 0x140000000, gives Offset 0x40000000 and
    // OffsetHigh 1.
    overlapped.Offset = static_cast<DWORD>(offset);
    overlapped.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return overlapped;
}

// Reads at most 1 GiB per call, so a result smaller than count does not mean the end of a file; 0
// for a nonzero count does. A null overlapped reads from the file position.
std::optional<std::size_t> read_into(HANDLE handle, char* data, std::size_t count, OVERLAPPED* overlapped,
                                     std::error_code& error) {
    DWORD got = 0;
    if (::ReadFile(handle, data, static_cast<DWORD>(std::min(count, MAX_TRANSFER)), &got, overlapped)) return got;
    const DWORD failure = ::GetLastError();
    // A read at an offset past the end fails with ERROR_HANDLE_EOF, and one from a pipe whose
    // writer has closed with ERROR_BROKEN_PIPE: both are ordinary ends.
    if (failure == ERROR_HANDLE_EOF || failure == ERROR_BROKEN_PIPE) return 0;
    error = windows::error_code_of(failure);
    return std::nullopt;
}

}  // namespace

NativeFile::NativeFile(NativeFile&& other) noexcept : handle_(std::exchange(other.handle_, INVALID_HANDLE)) {}

NativeFile& NativeFile::operator=(NativeFile&& other) noexcept {
    if (this != &other) {
        if (is_open()) ::CloseHandle(handle_of(handle_));
        handle_ = std::exchange(other.handle_, INVALID_HANDLE);
    }
    return *this;
}

NativeFile::~NativeFile() {
    if (is_open()) ::CloseHandle(handle_of(handle_));
}

// READ needs an existing file and follows links. Any other opening also writes, creates a missing
// file, and opens a link itself rather than its target; without backup semantics it fails on a
// directory.
std::optional<NativeFile> NativeFile::open(const std::filesystem::path& path, FileOpening opening,
                                           std::error_code& error) {
    // Backup semantics let a directory open too, so that the caller can tell what it is.
    const HANDLE handle =
        opening == FileOpening::READ
            ? ::CreateFileW(path.c_str(), GENERIC_READ, SHARE_ALL, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS, nullptr)
            : ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, SHARE_ALL, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        error = windows::last_error();
        return std::nullopt;
    }
    return NativeFile(value_of(handle));
}

std::optional<NativeFile> NativeFile::create_unique(const std::filesystem::path& stem, std::string_view suffix,
                                                    std::filesystem::path& created, std::error_code& error) {
    const std::wstring wide_suffix = windows::wide_of(suffix);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::wstring name = stem.native() + windows::random_name_part() + wide_suffix;
        // CREATE_NEW refuses any existing name, a link included.
        const HANDLE handle = ::CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, SHARE_ALL, nullptr, CREATE_NEW,
                                            FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            created = std::filesystem::path(std::move(name));
            return NativeFile(value_of(handle));
        }
        const DWORD failure = ::GetLastError();
        // Only a taken name is worth another try with new random letters.
        if (failure != ERROR_FILE_EXISTS && failure != ERROR_ALREADY_EXISTS) {
            error = windows::error_code_of(failure);
            return std::nullopt;
        }
    }
    error = std::make_error_code(std::errc::file_exists);
    return std::nullopt;
}

std::optional<FileStatus> NativeFile::status(std::error_code& error) const {
    return windows::file_status_of(handle_of(handle_), error);
}

std::optional<std::size_t> NativeFile::read(char* data, std::size_t count, std::error_code& error) {
    return read_into(handle_of(handle_), data, count, nullptr, error);
}

std::optional<std::size_t> NativeFile::read_at(std::uint64_t offset, char* data, std::size_t count,
                                               std::error_code& error) const {
    OVERLAPPED overlapped = at_offset(offset);
    return read_into(handle_of(handle_), data, count, &overlapped, error);
}

// Writes on until nothing is left: 2.5 GiB goes out as 1, 1 and 0.5 GiB. A failure midway leaves
// the earlier parts in the file.
bool NativeFile::write_all(std::string_view bytes, std::error_code& error) {
    while (!bytes.empty()) {
        DWORD written = 0;
        if (!::WriteFile(handle_of(handle_), bytes.data(), static_cast<DWORD>(std::min(bytes.size(), MAX_TRANSFER)),
                         &written, nullptr)) {
            error = windows::last_error();
            return false;
        }
        bytes.remove_prefix(written);
    }
    return true;
}

bool NativeFile::write_all_at(std::uint64_t offset, std::string_view bytes, std::error_code& error) {
    while (!bytes.empty()) {
        OVERLAPPED overlapped = at_offset(offset);
        DWORD written = 0;
        if (!::WriteFile(handle_of(handle_), bytes.data(), static_cast<DWORD>(std::min(bytes.size(), MAX_TRANSFER)),
                         &written, &overlapped)) {
            error = windows::last_error();
            return false;
        }
        bytes.remove_prefix(written);
        // The next round must start behind the bytes just written, or it would overwrite them.
        offset += written;
    }
    return true;
}

// Only the owner's write bit counts, as it is matched to the read-only attribute: 0444 sets the
// attribute, 0644 clears it. The times in info are written back as read.
bool NativeFile::set_permissions(std::uint32_t mode, std::error_code& error) {
    FILE_BASIC_INFO info{};
    if (!::GetFileInformationByHandleEx(handle_of(handle_), FileBasicInfo, &info, sizeof(info))) {
        error = windows::last_error();
        return false;
    }
    DWORD attributes = info.FileAttributes;
    attributes = (mode & 0200) != 0 ? attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY)
                                    : attributes | FILE_ATTRIBUTE_READONLY;
    if (attributes == info.FileAttributes) return true;
    // No attributes at all would mean "leave them": a plain file says so by name.
    info.FileAttributes = attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes;
    if (::SetFileInformationByHandle(handle_of(handle_), FileBasicInfo, &info, sizeof(info))) return true;
    error = windows::last_error();
    return false;
}

// FlushFileBuffers needs write access, so a file opened with READ fails here.
bool NativeFile::sync(std::error_code& error) {
    if (::FlushFileBuffers(handle_of(handle_))) return true;
    error = windows::last_error();
    return false;
}

// The range starts at 0 and has the largest length, so it covers bytes appended later too. The
// lock ends with the handle, and while it lasts other handles cannot read or write the file. BUSY
// leaves error untouched.
LockAttempt NativeFile::try_lock_exclusive(std::error_code& error) {
    OVERLAPPED whole_file{};
    if (::LockFileEx(handle_of(handle_), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD,
                     &whole_file)) {
        return LockAttempt::LOCKED;
    }
    const DWORD failure = ::GetLastError();
    if (failure == ERROR_LOCK_VIOLATION || failure == ERROR_IO_PENDING) return LockAttempt::BUSY;
    error = windows::error_code_of(failure);
    return LockAttempt::FAILED;
}

// The member is cleared before the call, so the destructor does not close the handle again even
// when this fails.
bool NativeFile::close(std::error_code& error) {
    if (::CloseHandle(handle_of(std::exchange(handle_, INVALID_HANDLE)))) return true;
    error = windows::last_error();
    return false;
}

}  // namespace torvix
