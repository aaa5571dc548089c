#include "common/system/file_system.hpp"

#include "common/system/windows/file_status_of.hpp"
#include "common/system/windows/windows_api.hpp"

namespace torvix {

std::optional<FileStatus> file_status(const std::filesystem::path& path, bool follow_links, std::error_code& error) {
    const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (follow_links ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
    // Attributes only: files that others hold open without sharing still tell them.
    const HANDLE handle = ::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                        flags, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        error = windows::last_error();
        return std::nullopt;
    }
    std::optional<FileStatus> status = windows::file_status_of(handle, error);
    ::CloseHandle(handle);
    return status;
}

// The user's folders are private by their access lists; every file counts as the user's own.
std::uint32_t current_user_id() { return 0; }

std::uint32_t default_new_file_mode() { return 0644; }

void rename_without_replacing(const std::filesystem::path& from, const std::filesystem::path& to) {
    // Without MOVEFILE_REPLACE_EXISTING the move fails where the name is taken.
    if (::MoveFileExW(from.c_str(), to.c_str(), 0)) return;
    throw std::filesystem::filesystem_error("rename", from, to, windows::last_error());
}

namespace {

bool is_in_use(DWORD failure) { return failure == ERROR_ACCESS_DENIED || failure == ERROR_SHARING_VIOLATION; }

bool is_read_only(const std::filesystem::path& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

// Renames a file in use to a free name beside it; the new name, or nothing.
std::optional<std::filesystem::path> set_aside(const std::filesystem::path& path) {
    const std::wstring stem = path.native() + windows::wide_of(SET_ASIDE_INFIX);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::filesystem::path aside(stem + windows::random_name_part());
        if (::MoveFileExW(path.c_str(), aside.c_str(), 0)) return aside;
        const DWORD failure = ::GetLastError();
        if (failure != ERROR_ALREADY_EXISTS && failure != ERROR_FILE_EXISTS) return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

bool replace_file(const std::filesystem::path& from, const std::filesystem::path& to, std::error_code& error) {
    if (::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
    const DWORD failure = ::GetLastError();
    // A read-only file refuses for its attribute, which is the caller's to lift, not for use.
    if (!is_in_use(failure) || is_read_only(to)) {
        error = windows::error_code_of(failure);
        return false;
    }
    const std::optional<std::filesystem::path> aside = set_aside(to);
    if (!aside) {
        error = windows::error_code_of(failure);
        return false;
    }
    if (::MoveFileExW(from.c_str(), to.c_str(), 0)) {
        // Gone at once when nothing held it after all.
        ::DeleteFileW(aside->c_str());
        return true;
    }
    error = windows::last_error();
    ::MoveFileExW(aside->c_str(), to.c_str(), 0);
    return false;
}

bool remove_file(const std::filesystem::path& path, std::error_code& error) {
    if (::DeleteFileW(path.c_str())) return true;
    DWORD failure = ::GetLastError();
    // The read-only attribute stops a deletion that POSIX permissions would not: it goes first.
    if (failure == ERROR_ACCESS_DENIED && is_read_only(path)) {
        const DWORD attributes = ::GetFileAttributesW(path.c_str()) & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY);
        if (::SetFileAttributesW(path.c_str(), attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes) &&
            ::DeleteFileW(path.c_str())) {
            return true;
        }
        failure = ::GetLastError();
    }
    if (failure == ERROR_FILE_NOT_FOUND || failure == ERROR_PATH_NOT_FOUND) return false;
    if (is_in_use(failure) && !is_read_only(path)) {
        if (const auto aside = set_aside(path)) {
            ::DeleteFileW(aside->c_str());
            return true;
        }
    }
    // std::filesystem::remove also removes empty directories and links to directories.
    std::error_code fallback;
    if (std::filesystem::remove(path, fallback)) return true;
    error = fallback ? fallback : windows::error_code_of(failure);
    return false;
}

// NTFS keeps its directory entries in its journal.
bool sync_directory(const std::filesystem::path& /*directory*/, std::error_code& /*error*/) { return true; }

bool create_private_directory(const std::filesystem::path& directory, std::error_code& error) {
    if (::CreateDirectoryW(directory.c_str(), nullptr)) return true;
    error = windows::last_error();
    return false;
}

std::optional<std::filesystem::path> create_unique_directory(const std::filesystem::path& stem,
                                                             std::error_code& error) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::filesystem::path name(stem.native() + windows::random_name_part());
        if (::CreateDirectoryW(name.c_str(), nullptr)) return name;
        const DWORD failure = ::GetLastError();
        if (failure != ERROR_ALREADY_EXISTS && failure != ERROR_FILE_EXISTS) {
            error = windows::error_code_of(failure);
            return std::nullopt;
        }
    }
    error = std::make_error_code(std::errc::file_exists);
    return std::nullopt;
}

std::optional<std::string> try_find_write_refusal(const std::filesystem::path& path) {
    std::error_code error;
    const std::optional<FileStatus> status = file_status(path, true, error);
    if (!status || status->kind == FileKind::DIRECTORY) return std::nullopt;
    if ((status->mode & 0200) == 0) return std::make_error_code(std::errc::permission_denied).message();
    return std::nullopt;
}

// The read-only attribute of a folder does not stop new files in it.
bool is_writable_directory(const std::filesystem::path& directory) {
    const DWORD attributes = ::GetFileAttributesW(directory.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace torvix
