#include "common/system/directory_lock.hpp"

#include <system_error>

#include "common/system/windows/windows_api.hpp"

namespace torvix {

// Directories take no byte-range locks. Instead every holder opens the directory for deletion
// without sharing that right: a second holder's open fails, while listing the directory and
// working on the files in it stay open to all. The system closes the handle when the process ends.
std::optional<DirectoryLock> DirectoryLock::try_acquire(const std::filesystem::path& directory) {
    const HANDLE handle = ::CreateFileW(directory.c_str(), DELETE | FILE_READ_ATTRIBUTES,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
        BY_HANDLE_FILE_INFORMATION info{};
        if (::GetFileInformationByHandle(handle, &info) && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            return DirectoryLock(reinterpret_cast<std::intptr_t>(handle));
        }
        ::CloseHandle(handle);
        throw std::system_error(std::make_error_code(std::errc::not_a_directory), "open " + directory.string());
    }
    const DWORD failure = ::GetLastError();
    if (failure == ERROR_SHARING_VIOLATION) return std::nullopt;
    throw std::system_error(windows::error_code_of(failure), "open " + directory.string());
}

DirectoryLock::DirectoryLock(DirectoryLock&& other) noexcept : handle_(other.handle_) { other.handle_ = -1; }

DirectoryLock::~DirectoryLock() {
    if (handle_ != -1) ::CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

}  // namespace torvix
