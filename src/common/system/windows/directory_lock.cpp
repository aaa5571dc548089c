#include "common/system/directory_lock.hpp"

#include <cwctype>
#include <functional>
#include <system_error>

#include "common/system/windows/windows_api.hpp"

namespace torvix {

namespace {

// One name per directory, whatever the letter case or the form of its path.
std::wstring lock_name_of(const std::filesystem::path& directory) {
    std::error_code error;
    std::wstring key = std::filesystem::weakly_canonical(std::filesystem::absolute(directory, error), error).native();
    for (wchar_t& c : key) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    while (!key.empty() && (key.back() == L'\\' || key.back() == L'/')) key.pop_back();
    return L"Local\\torvix-directory-lock-" + std::to_wstring(std::hash<std::wstring>{}(key));
}

}  // namespace

// Directories take no byte-range locks, and opening one without sharing would stop others from
// listing it. The lock is a named semaphore of one token instead: it lives while a handle to it
// is open, so the system gives the token back with the handle when the holder ends in any way.
std::optional<DirectoryLock> DirectoryLock::try_acquire(const std::filesystem::path& directory) {
    const DWORD attributes = ::GetFileAttributesW(directory.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) throw std::system_error(windows::last_error(), "open " + directory.string());
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        throw std::system_error(std::make_error_code(std::errc::not_a_directory), "open " + directory.string());
    }
    const HANDLE semaphore = ::CreateSemaphoreW(nullptr, 1, 1, lock_name_of(directory).c_str());
    if (semaphore == nullptr) throw std::system_error(windows::last_error(), "lock " + directory.string());
    if (::WaitForSingleObject(semaphore, 0) == WAIT_OBJECT_0) return DirectoryLock(reinterpret_cast<std::intptr_t>(semaphore));
    ::CloseHandle(semaphore);
    return std::nullopt;
}

DirectoryLock::DirectoryLock(DirectoryLock&& other) noexcept : handle_(other.handle_) { other.handle_ = -1; }

DirectoryLock::~DirectoryLock() {
    if (handle_ == -1) return;
    const auto semaphore = reinterpret_cast<HANDLE>(handle_);
    ::ReleaseSemaphore(semaphore, 1, nullptr);
    ::CloseHandle(semaphore);
}

}  // namespace torvix
