/*
 * Starts child processes with posix_spawn and turns their wait status into an exit code. A process
 * ID from spawn_program should go to just one of wait_for_exit_code and reap_in_background,
 * because a child can be collected only once; run_shell_command starts and waits in one call.
 */
#include "client/util/launch_process.hpp"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <thread>

extern char** environ;

namespace torvix {

namespace {

// The pointers borrow the strings' own buffers, so the vector passed in must stay alive and
// unchanged while they are used. The closing null marks the end of argv.
std::vector<char*> argument_pointers(const std::vector<std::string>& arguments) {
    std::vector<char*> pointers;
    pointers.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments) pointers.push_back(const_cast<char*>(argument.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

pid_t spawn_program(const std::vector<std::string>& arguments) {
    if (arguments.empty()) throw std::system_error(EINVAL, std::generic_category(), "no program");
    const std::vector<char*> argv = argument_pointers(arguments);
    pid_t pid = 0;
    // The error number comes back as the result, not through errno.
    const int status = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    if (status != 0) throw std::system_error(status, std::generic_category(), arguments.front());
    return pid;
}

int wait_for_exit_code(pid_t pid) {
    int status = 0;
    // A signal handled by this process can interrupt the wait, so EINTR tries again.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) throw std::system_error(errno, std::generic_category(), "waitpid");
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    // A child killed by SIGKILL, signal 9, gives 137.
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return status;
}

void reap_in_background(pid_t pid) {
    // The detached thread outlives this call, so it holds its own copy of pid.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

int run_shell_command(const std::string& command) {
    const std::vector<std::string> arguments{"sh", "-c", command};
    const std::vector<char*> argv = argument_pointers(arguments);
    pid_t pid = 0;
    const int status = posix_spawn(&pid, "/bin/sh", nullptr, nullptr, argv.data(), environ);
    if (status != 0) throw std::system_error(status, std::generic_category(), "/bin/sh");
    return wait_for_exit_code(pid);
}

}  // namespace torvix
