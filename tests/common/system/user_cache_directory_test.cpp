/*
 * Checks how the cache directory is chosen from XDG_CACHE_HOME and HOME. Each row of the table
 * sets or removes both variables through ScopedVariable, asks for the directory and lets the
 * destructors restore the environment before the next row.
 */
#include "common/system/user_cache_directory.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace torvix {
namespace {

// Sets (or, with nothing, removes) a variable for the life of the object.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::optional<std::string>& value) : name_(name) {
        // The old value is copied, because the pointer from getenv() may no longer be valid once
        // the variable changes.
        if (const char* old = std::getenv(name)) old_ = old;
        value ? setenv(name, value->c_str(), 1) : unsetenv(name);
    }
    ~ScopedVariable() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }
    // A copy would restore the variable a second time, perhaps over a newer value.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    // Held as a bare pointer, so the name must outlive the object. The string literals used here
    // do.
    const char* name_;
    std::optional<std::string> old_;
};

struct CacheCase {
    // No value means the variable is unset, which is different from set but empty.
    std::optional<std::string> cache_home;
    std::optional<std::string> home;
    std::optional<std::string> expected;
};

TEST(UserCacheDirectoryTest, CacheHomeFirstThenHomeAndOnlyAbsolutePaths) {
    // An empty or relative cache home is passed over in favour of HOME, where ".cache" is added. A
    // relative HOME doesn't count either, so with no absolute path left there is no directory.
    const std::vector<CacheCase> cases{
        {"/x/cache", "/home/u", "/x/cache/torvix"},
        {std::nullopt, "/home/u", "/home/u/.cache/torvix"},
        {"", "/home/u", "/home/u/.cache/torvix"},
        {"relative/cache", "/home/u", "/home/u/.cache/torvix"},
        {std::nullopt, std::nullopt, std::nullopt},
        {std::nullopt, "relative", std::nullopt},
        {"/x/cache", std::nullopt, "/x/cache/torvix"},
    };
    for (const CacheCase& c : cases) {
        const ScopedVariable cache_home("XDG_CACHE_HOME", c.cache_home);
        const ScopedVariable home("HOME", c.home);
        const auto directory = try_get_user_cache_directory();
        EXPECT_EQ(directory ? std::optional<std::string>(directory->string()) : std::nullopt, c.expected)
            << c.cache_home.value_or("(unset)") << " " << c.home.value_or("(unset)");
    }
}

}  // namespace
}  // namespace torvix
