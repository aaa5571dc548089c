#include "common/system/user_cache_directory.hpp"

#include <cstdlib>

namespace torvix {

namespace {

std::optional<std::filesystem::path> try_absolute_variable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    std::filesystem::path path(value);
    // A relative value would depend on the working directory; such values are to be ignored.
    if (!path.is_absolute()) return std::nullopt;
    return path;
}

}  // namespace

std::optional<std::filesystem::path> try_get_user_cache_directory() {
    if (auto cache_home = try_absolute_variable("XDG_CACHE_HOME")) return *cache_home / "torvix";
    if (auto home = try_absolute_variable("HOME")) return *home / ".cache" / "torvix";
    return std::nullopt;
}

}  // namespace torvix
