#pragma once

#include <array>
#include <string_view>

namespace torvix {

// The user's files that the application keeps beside itself.
inline constexpr std::string_view CONFIG_FILENAME = "user-config.json";
inline constexpr std::string_view CONFIG_BACKUP_FILENAME = "user-config.json.old";
inline constexpr std::string_view USER_VARIABLES_FILENAME = "user-variables.json";
// The lock that settings loads and saves take turns by (the settings file's name and ".lock").
inline constexpr std::string_view CONFIG_LOCK_FILENAME = "user-config.json.lock";

// What an update may never replace or delete unless the release lists it as a configuration
// file: the user's settings, their backup and lock, and variables.
inline constexpr std::array<std::string_view, 4> USER_OWNED_FILENAMES{CONFIG_FILENAME, CONFIG_BACKUP_FILENAME,
                                                                      CONFIG_LOCK_FILENAME, USER_VARIABLES_FILENAME};

}  // namespace torvix
