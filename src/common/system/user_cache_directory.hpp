#pragma once

#include <filesystem>
#include <optional>

namespace torvix {

// The program's own folder in the user's cache: "$XDG_CACHE_HOME/torvix", else
// "$HOME/.cache/torvix" ("%LOCALAPPDATA%\torvix\cache" on Windows); nothing when neither
// variable holds an absolute path. Nothing is created here.
[[nodiscard]] std::optional<std::filesystem::path> try_get_user_cache_directory();

}  // namespace torvix
