#pragma once

#include <optional>
#include <system_error>

#include "common/system/native_file.hpp"
#include "common/system/windows/windows_api.hpp"

namespace torvix::windows {

// The portable status of an open file, directory or device.
[[nodiscard]] std::optional<FileStatus> file_status_of(HANDLE handle, std::error_code& error);

}  // namespace torvix::windows
