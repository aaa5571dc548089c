/*
 * Answers questions about processes through POSIX calls: this process's id, whether an id is in
 * use, and where the running executable lies.
 */
#include "common/system/process.hpp"

#include <cerrno>
#include <csignal>
#include <limits>

#include <unistd.h>

#if defined(__APPLE__)
#include <mach-o/dyld.h>
#endif

namespace torvix {

ProcessId current_process_id() { return static_cast<ProcessId>(getpid()); }

bool process_exists(ProcessId pid) {
    // kill() reads zero and negative ids as process groups, which are not processes.
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max()) return false;
    // Signal 0 delivers nothing; the call only checks that the target exists and may be signalled.
    if (kill(static_cast<pid_t>(pid), 0) == 0) return true;
    return errno == EPERM;
}

std::filesystem::path executable_path() {
#if defined(__APPLE__)
    std::uint32_t size = 0;
    // This first call cannot fit the path, but stores the size it needs in `size`.
    _NSGetExecutablePath(nullptr, &size);
    std::string buffer(size, '\0');
    if (_NSGetExecutablePath(buffer.data(), &size) != 0) return {};
    return std::filesystem::weakly_canonical(buffer.c_str());
#else
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path{} : path;
#endif
}

}  // namespace torvix
