/*
 * Carries out path-based file operations with POSIX calls, keeping no state between them. Most
 * failures come back through an error code, while rename_without_replacing throws and the two
 * write checks give their answer directly. Status reading goes through file_status_of, which
 * NativeFile uses too, so both fill FileStatus alike.
 */
#include "common/system/file_system.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/system/posix/stat_status.hpp"

namespace torvix {

namespace {

// Must be called right after the failed call, before another one can overwrite errno.
std::error_code last_error() { return {errno, std::generic_category()}; }

}  // namespace

std::optional<FileStatus> file_status(const std::filesystem::path& path, bool follow_links, std::error_code& error) {
    struct stat status {};
    // lstat describes the link itself, so a link to a missing file still has a status, whereas
    // stat fails on it.
    const int result = follow_links ? ::stat(path.c_str(), &status) : ::lstat(path.c_str(), &status);
    if (result != 0) {
        error = last_error();
        return std::nullopt;
    }
    return file_status_of(status);
}

std::uint32_t current_user_id() { return static_cast<std::uint32_t>(::geteuid()); }

std::uint32_t default_new_file_mode() {
    // umask gives the old mask only in exchange for a new one, so zero is set and the old value
    // put back at once. With a mask of 022 the result is 0666 & ~022 = 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~static_cast<std::uint32_t>(mask);
}

void rename_without_replacing(const std::filesystem::path& from, const std::filesystem::path& to) {
    const auto fail = [&](int error_number) {
        throw std::filesystem::filesystem_error("rename", from, to,
                                                std::error_code(error_number, std::generic_category()));
    };
#if defined(__linux__)
    // The kernel checks and renames in one step, so a taken name fails with EEXIST and no other
    // process can come between.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return;
    // File systems without the flag: a second name fails where the name is taken, then the old
    // one goes.
    if (errno != EINVAL && errno != ENOSYS) fail(errno);
#endif
    if (::link(from.c_str(), to.c_str()) == 0) {
        // Until this succeeds the file has both names; a failure here throws with the new name
        // already in place.
        if (::unlink(from.c_str()) != 0) fail(errno);
        return;
    }
    // Nor links: look first, then rename. Only another process racing for the name could
    // slip in between.
    if (errno != EPERM && errno != EOPNOTSUPP) fail(errno);
    std::error_code error;
    // symlink_status does not follow links, so even a link to a missing file counts as a taken
    // name.
    if (std::filesystem::exists(std::filesystem::symlink_status(to, error))) fail(EEXIST);
    std::filesystem::rename(from, to);
}

bool replace_file(const std::filesystem::path& from, const std::filesystem::path& to, std::error_code& error) {
    std::filesystem::rename(from, to, error);
    return !error;
}

// A running program's file may be replaced and removed here: nothing is ever set aside.
bool remove_file(const std::filesystem::path& path, std::error_code& error) {
    return std::filesystem::remove(path, error);
}

bool sync_directory(const std::filesystem::path& directory, std::error_code& error) {
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = last_error();
        return false;
    }
    const bool synced = ::fsync(fd) == 0;
    // The error is read before close can change errno.
    if (!synced) error = last_error();
    ::close(fd);
    return synced;
}

bool create_private_directory(const std::filesystem::path& directory, std::error_code& error) {
    if (::mkdir(directory.c_str(), 0700) == 0) return true;
    error = last_error();
    return false;
}

std::optional<std::filesystem::path> create_unique_directory(const std::filesystem::path& stem,
                                                             std::error_code& error) {
    // mkdtemp writes the chosen characters over the six X's in place, so `name` holds the real
    // name afterwards.
    std::string name = stem.string() + "XXXXXX";
    // mkdtemp makes the directory readable, writable and searchable by its owner only.
    if (::mkdtemp(name.data()) == nullptr) {
        error = last_error();
        return std::nullopt;
    }
    return std::filesystem::path(name);
}

std::optional<std::string> try_find_write_refusal(const std::filesystem::path& path) {
    struct stat status {};
    // A missing file is not refused, and neither is one that stat cannot reach for another reason.
    if (::stat(path.c_str(), &status) != 0) return std::nullopt;
    if (status.st_uid == ::geteuid()) {
        // The owner's bit is tested directly, because access would let the superuser through. A
        // user's own file of mode 0444 gives the message for EACCES.
        if ((status.st_mode & S_IWUSR) == 0) return std::generic_category().message(EACCES);
        return std::nullopt;
    }
    if (::access(path.c_str(), W_OK) != 0) return std::generic_category().message(errno);
    return std::nullopt;
}

bool is_writable_directory(const std::filesystem::path& directory) {
    // Making an entry in a directory takes search permission as well as write permission.
    return ::access(directory.c_str(), W_OK | X_OK) == 0;
}

}  // namespace torvix
