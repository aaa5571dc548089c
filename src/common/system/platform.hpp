#pragma once

#include <array>
#include <filesystem>
#include <string_view>

#include "common/util/enum_names.hpp"

namespace torvix {

enum class Platform { UNKNOWN, LINUX, MACOS, WINDOWS };

template <>
struct EnumDescription<Platform> {
    static constexpr std::array<EnumMember<Platform>, 4> MEMBERS{{
        {Platform::UNKNOWN, "UNKNOWN", "Unknown"},
        {Platform::LINUX, "LINUX", "Linux"},
        {Platform::MACOS, "MACOS", "MacOS"},
        {Platform::WINDOWS, "WINDOWS", "Windows"},
    }};
};

// The platform this program was built for, which is the one it runs on.
#if defined(_WIN32)
inline constexpr Platform PLATFORM = Platform::WINDOWS;
inline constexpr std::string_view OPERATING_SYSTEM_IDENTIFIER = "win32";
#elif defined(__APPLE__)
inline constexpr Platform PLATFORM = Platform::MACOS;
inline constexpr std::string_view OPERATING_SYSTEM_IDENTIFIER = "darwin";
#elif defined(__linux__)
inline constexpr Platform PLATFORM = Platform::LINUX;
inline constexpr std::string_view OPERATING_SYSTEM_IDENTIFIER = "linux";
#else
inline constexpr Platform PLATFORM = Platform::UNKNOWN;
inline constexpr std::string_view OPERATING_SYSTEM_IDENTIFIER = "unknown";
#endif

// The operating-system identifier of a platform ("linux", "win32", "darwin").
std::string_view operating_system_identifier_of(Platform platform);

// The directory of the application's resource files: "resources" beside the executable, or
// the source tree's resources when the program runs from a build tree.
extern const std::filesystem::path RESOURCE_PATH;

std::filesystem::path find_resource_path(const std::filesystem::path& executable_directory,
                                         const std::filesystem::path& source_resource_directory);

}  // namespace torvix
