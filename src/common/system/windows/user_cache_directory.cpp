#include "common/system/user_cache_directory.hpp"

#include <cstdlib>

namespace torvix {

namespace {

std::optional<std::filesystem::path> try_absolute_variable(const wchar_t* name) {
    const wchar_t* value = ::_wgetenv(name);
    if (value == nullptr || *value == L'\0') return std::nullopt;
    std::filesystem::path path(value);
    // A relative value would depend on the working directory; such values are to be ignored.
    if (!path.is_absolute()) return std::nullopt;
    return path;
}

}  // namespace

// XDG_CACHE_HOME first, as elsewhere, so that a test or a user can move the cache.
std::optional<std::filesystem::path> try_get_user_cache_directory() {
    if (auto cache_home = try_absolute_variable(L"XDG_CACHE_HOME")) return *cache_home / "torvix";
    if (auto local_data = try_absolute_variable(L"LOCALAPPDATA")) return *local_data / "torvix" / "cache";
    return std::nullopt;
}

}  // namespace torvix
