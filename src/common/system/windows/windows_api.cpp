/*
 * Translates between the program's portable forms and those of Windows. Text crosses over through
 * wide_of and utf8_of_wide, error numbers through error_code_of, and file times through
 * unix_nanoseconds_of. command_line_of builds on wide_of and quotes arguments where needed, so
 * that the usual C runtime parsing yields the same list again.
 */
#include "common/system/windows/windows_api.hpp"

#include <cerrno>
#include <random>

namespace torvix::windows {

// The first call measures, the second fills. Empty text returns early because the API rejects a
// length of 0; with an explicit length no terminator is added, and invalid UTF-8 becomes
// replacement characters.
std::wstring wide_of(std::string_view utf8) {
    if (utf8.empty()) return {};
    const int size = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), size);
    return wide;
}

std::string utf8_of_wide(std::wstring_view wide) {
    if (wide.empty()) return {};
    const int size =
        ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), size, nullptr, nullptr);
    return utf8;
}

// Known errors become errno values in the generic category, so they compare equal to std::errc
// constants: ERROR_PATH_NOT_FOUND and ERROR_FILE_NOT_FOUND both match no_such_file_or_directory.
std::error_code error_code_of(DWORD error) {
    int number = 0;
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_NET_NAME:
        case ERROR_MOD_NOT_FOUND: number = ENOENT; break;
        case ERROR_ACCESS_DENIED:
        case ERROR_CURRENT_DIRECTORY:
        case ERROR_WRITE_PROTECT:
        case ERROR_PRIVILEGE_NOT_HELD: number = EACCES; break;
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_BUSY: number = EBUSY; break;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS: number = EEXIST; break;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL: number = ENOSPC; break;
        case ERROR_DIRECTORY: number = ENOTDIR; break;
        case ERROR_DIR_NOT_EMPTY: number = ENOTEMPTY; break;
        case ERROR_INVALID_NAME:
        case ERROR_BAD_PATHNAME:
        case ERROR_INVALID_PARAMETER: number = EINVAL; break;
        case ERROR_FILENAME_EXCED_RANGE: number = ENAMETOOLONG; break;
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY: number = ENOMEM; break;
        case ERROR_NOT_SAME_DEVICE: number = EXDEV; break;
        case ERROR_TOO_MANY_OPEN_FILES: number = EMFILE; break;
        case ERROR_BROKEN_PIPE:
        case ERROR_NO_DATA: number = EPIPE; break;
        case ERROR_NOT_SUPPORTED:
        case ERROR_CALL_NOT_IMPLEMENTED: number = ENOTSUP; break;
        case ERROR_CANT_RESOLVE_FILENAME: number = ELOOP; break;
        case ERROR_BAD_EXE_FORMAT: number = ENOEXEC; break;
        // The rest keep their Windows number and the system's message.
        default: return {static_cast<int>(error), std::system_category()};
    }
    return {number, std::generic_category()};
}

std::wstring command_line_of(const std::vector<std::string>& arguments) {
    std::wstring line;
    for (const std::string& argument : arguments) {
        if (!line.empty()) line += L' ';
        const std::wstring wide = wide_of(argument);
        // An empty argument must become a pair of quotes, or it would vanish from the list.
        if (!wide.empty() && wide.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
            line += wide;
            continue;
        }
        // Backslashes count only before a quote: doubled there, and one more escapes the quote.
        line += L'"';
        std::size_t backslashes = 0;
        for (const wchar_t c : wide) {
            if (c == L'\\') {
                ++backslashes;
                continue;
            }
            // The quote in a"b gets one backslash, giving a\"b, while the backslash in a\b c stays
            // single.
            line.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
            backslashes = 0;
            line += c;
        }
        line.append(backslashes * 2, L'\\');
        line += L'"';
    }
    return line;
}

std::wstring random_name_part() {
    static constexpr wchar_t LETTERS[] = L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device source;
    // std::size counts the terminator too, 63 in all, so the last letter is at index 61. Six picks
    // give 62^6, about 57 billion, names.
    std::uniform_int_distribution<std::size_t> pick(0, std::size(LETTERS) - 2);
    std::wstring part(6, L'0');
    for (wchar_t& c : part) c = LETTERS[pick(source)];
    return part;
}

// File times count ticks of 100 ns from 1601. A time 10,000,000 ticks past the Unix epoch gives
// 1,000,000,000, one second; earlier times come out negative.
std::int64_t unix_nanoseconds_of(FILETIME time) {
    constexpr std::int64_t UNIX_EPOCH_IN_FILE_TIME = 116'444'736'000'000'000;
    const auto ticks = static_cast<std::int64_t>((static_cast<std::uint64_t>(time.dwHighDateTime) << 32) |
                                                 time.dwLowDateTime);
    return (ticks - UNIX_EPOCH_IN_FILE_TIME) * 100;
}

}  // namespace torvix::windows
