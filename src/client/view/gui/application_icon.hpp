#pragma once

#include <QIcon>
#include <QImage>
#include <array>
#include <filesystem>

#include "common/system/platform.hpp"

namespace torvix {

// The square sizes the application icon is made in on Linux and macOS.
inline constexpr std::array<int, 4> APPLICATION_ICON_SIZES{16, 24, 32, 64};

// The window icon for the platform from the resource directory: the .ico file on Windows, the
// PNG scaled smoothly to every APPLICATION_ICON_SIZES square elsewhere, nothing on an unknown
// platform or when the file cannot be read.
[[nodiscard]] QIcon load_application_icon(Platform platform, const std::filesystem::path& resource_path);

// The running platform's icon from RESOURCE_PATH, made on first use and shared afterwards.
[[nodiscard]] const QIcon& application_icon();

}  // namespace torvix
