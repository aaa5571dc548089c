#include "common/system/platform.hpp"

#include "build_settings.hpp"
#include "common/system/process.hpp"

namespace torvix {

std::string_view operating_system_identifier_of(Platform platform) {
    switch (platform) {
        case Platform::LINUX: return "linux";
        case Platform::MACOS: return "darwin";
        case Platform::WINDOWS: return "win32";
        case Platform::UNKNOWN: break;
    }
    return "unknown";
}

std::filesystem::path find_resource_path(const std::filesystem::path& executable_directory,
                                         const std::filesystem::path& source_resource_directory) {
    // A packaged application keeps them beside itself; an installed one (bin/ under a prefix)
    // finds them in the prefix's share/torvix.
    std::error_code error;
    for (const auto& candidate : {executable_directory / "resources",
                           executable_directory.parent_path() / "share" / "torvix" / "resources"}) {
        if (std::filesystem::is_directory(candidate, error)) return candidate;
    }
    return source_resource_directory;
}

const std::filesystem::path RESOURCE_PATH =
    find_resource_path(executable_path().parent_path(), build_settings::SOURCE_RESOURCE_DIR);

}  // namespace torvix
