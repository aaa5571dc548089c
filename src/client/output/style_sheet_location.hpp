#pragma once

#include <filesystem>

namespace torvix {

// Where the summary page's style sheet is read from. An absolute path is used as it is; a
// relative one is looked up in the base folder (the folder of the data files; empty for the
// working directory) and then among the application's resources, so the sheet shipped with the
// application is found from any folder. When neither holds it, the base folder's path is given,
// which is where a user's own sheet would go.
[[nodiscard]] std::filesystem::path locate_style_sheet(const std::filesystem::path& configured,
                                                       const std::filesystem::path& base_directory,
                                                       const std::filesystem::path& resource_directory);

}  // namespace torvix
