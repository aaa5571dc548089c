#include "client/updater/no_replace_rename.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

namespace torvix {

void rename_without_replacing(const std::filesystem::path& from, const std::filesystem::path& to) {
    const auto fail = [&](int error_number) {
        throw std::filesystem::filesystem_error("rename", from, to,
                                                std::error_code(error_number, std::generic_category()));
    };
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return;
    // File systems without the flag: a second name fails where the name is taken, then the old
    // one goes.
    if (errno != EINVAL && errno != ENOSYS) fail(errno);
    if (::link(from.c_str(), to.c_str()) == 0) {
        if (::unlink(from.c_str()) != 0) fail(errno);
        return;
    }
    // Nor links: look first, then rename. Only another process racing for the name could
    // slip in between.
    if (errno != EPERM && errno != EOPNOTSUPP) fail(errno);
    std::error_code error;
    if (std::filesystem::exists(std::filesystem::symlink_status(to, error))) fail(EEXIST);
    std::filesystem::rename(from, to);
}

}  // namespace torvix
