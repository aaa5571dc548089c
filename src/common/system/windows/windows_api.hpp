#pragma once

// The Windows headers, with the macros that keep them from defining min, max and rarely used
// parts, and the conversions every Windows call of the seam needs.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// After windows.h, which they build on.
#include <psapi.h>
#include <shellapi.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace torvix::windows {

// UTF-8 text to the UTF-16 text Windows calls take, and back; invalid sequences become U+FFFD.
[[nodiscard]] std::wstring wide_of(std::string_view utf8);
[[nodiscard]] std::string utf8_of_wide(std::wstring_view wide);

// A Windows error code as an error code in the generic category where it has an errno
// counterpart, so that messages read as they do on POSIX systems; in the system category else.
[[nodiscard]] std::error_code error_code_of(DWORD error);
[[nodiscard]] inline std::error_code last_error() { return error_code_of(::GetLastError()); }

// The command line that CommandLineToArgvW and the C runtime split back into these arguments.
[[nodiscard]] std::wstring command_line_of(const std::vector<std::string>& arguments);

// Six letters or digits for a new unique name, drawn afresh on each call.
[[nodiscard]] std::wstring random_name_part();

// Windows file times (100 ns since 1601) as nanoseconds since 1970.
[[nodiscard]] std::int64_t unix_nanoseconds_of(FILETIME time);

}  // namespace torvix::windows
