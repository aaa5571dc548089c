/*
 * Tries the base folder first and the resources second, so a user's own sheet wins over the
 * shipped one.
 */
#include "client/output/style_sheet_location.hpp"

#include <system_error>

namespace torvix {

std::filesystem::path locate_style_sheet(const std::filesystem::path& configured,
                                         const std::filesystem::path& base_directory,
                                         const std::filesystem::path& resource_directory) {
    if (configured.empty() || configured.is_absolute()) return configured;
    const std::filesystem::path in_base = base_directory / configured;
    std::error_code error;
    if (std::filesystem::exists(in_base, error)) return in_base;
    const std::filesystem::path in_resources = resource_directory / configured;
    // An empty resource folder is skipped, since joining it would give a path relative to the
    // working directory.
    if (!resource_directory.empty() && std::filesystem::is_regular_file(in_resources, error)) return in_resources;
    return in_base;
}

}  // namespace torvix
