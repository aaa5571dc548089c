/*
 * Starts programs, waits for them and answers questions about processes. Argument lists become
 * null-terminated arrays of borrowed pointers for the spawn and exec calls. A ChildProcess holds
 * the child's id until wait collects its exit status or let_go leaves that to a thread; either one
 * sets the id to zero. The destructor does neither, so the holder must call one of them for the
 * child to be collected.
 */
#include "common/system/process.hpp"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <thread>
#include <utility>

#if defined(__APPLE__)
#include <mach-o/dyld.h>
#endif

extern char** environ;

namespace torvix {

namespace {

// The pointers refer to the strings in `arguments`, which must live unchanged as long as the
// result is used. The closing null marks the end of the list for the system.
std::vector<char*> argument_pointers(const std::vector<std::string>& arguments) {
    std::vector<char*> pointers;
    pointers.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments) pointers.push_back(const_cast<char*>(argument.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

pid_t pid_of(ProcessId id) { return static_cast<pid_t>(id); }

}  // namespace

ProcessId current_process_id() { return static_cast<ProcessId>(::getpid()); }

bool process_exists(ProcessId pid) {
    // kill() reads zero and negative ids as process groups, which are not processes.
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max()) return false;
    // Signal 0 is not delivered; the call just checks whether the process could be signalled.
    if (::kill(pid_of(pid), 0) == 0) return true;
    // EPERM means that the process is there but this user may not signal it.
    return errno == EPERM;
}

std::filesystem::path executable_path() {
#if defined(__APPLE__)
    std::uint32_t size = 0;
    // With no buffer the call fails but stores the size needed.
    _NSGetExecutablePath(nullptr, &size);
    std::string buffer(size, '\0');
    if (_NSGetExecutablePath(buffer.data(), &size) != 0) return {};
    // Going through c_str ends the path at the first null, leaving out the rest of the buffer.
    return std::filesystem::weakly_canonical(buffer.c_str());
#else
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path{} : path;
#endif
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : id_(std::exchange(other.id_, 0)), handle_(std::exchange(other.handle_, -1)) {}

ChildProcess::~ChildProcess() = default;

int ChildProcess::wait() {
    int status = 0;
    while (::waitpid(pid_of(id_), &status, 0) < 0) {
        if (errno != EINTR) throw std::system_error(errno, std::generic_category(), "waitpid");
    }
    id_ = 0;
    // An exit with code 3 gives 3; death by signal 9 gives 128 + 9 = 137, the way shells report
    // it.
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return status;
}

void ChildProcess::let_go() {
    // Clearing the id makes a second call, or one after wait, do nothing.
    const pid_t pid = pid_of(std::exchange(id_, 0));
    if (pid <= 0) return;
    // The thread collects the exit status so that the ended child does not stay behind as a
    // zombie. It takes the pid by value because this object may be gone by then.
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

ChildProcess spawn_program(const std::vector<std::string>& arguments) {
    if (arguments.empty()) throw std::system_error(EINVAL, std::generic_category(), "no program");
    const std::vector<char*> argv = argument_pointers(arguments);
    pid_t pid = 0;
    // posix_spawnp looks the name up in PATH when it has no slash, and returns its error number
    // instead of setting errno.
    const int status = ::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    if (status != 0) throw std::system_error(status, std::generic_category(), arguments.front());
    return ChildProcess(pid, -1);
}

int run_shell_command(const std::string& command) {
    // The command is a single argument, which the shell itself splits and expands; "sh" is the
    // name the shell sees as its own.
    const std::vector<std::string> arguments{"sh", "-c", command};
    const std::vector<char*> argv = argument_pointers(arguments);
    pid_t pid = 0;
    const int status = ::posix_spawn(&pid, "/bin/sh", nullptr, nullptr, argv.data(), environ);
    if (status != 0) throw std::system_error(status, std::generic_category(), "/bin/sh");
    return ChildProcess(pid, -1).wait();
}

std::optional<std::string> start_detached_process(const std::filesystem::path& program,
                                                  const std::vector<std::string>& arguments) {
    // The session flag starts the child in a session of its own, detached from the caller's
    // terminal.
    posix_spawnattr_t attributes;
    ::posix_spawnattr_init(&attributes);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    // `arguments` becomes the whole argv, so its first entry is the name the program sees as its
    // own.
    auto argv = argument_pointers(arguments);
    pid_t pid = 0;
    const int error = ::posix_spawn(&pid, program.c_str(), nullptr, &attributes, argv.data(), environ);
    ::posix_spawnattr_destroy(&attributes);
    if (error != 0) return std::string{std::strerror(error)};
    return std::nullopt;
}

std::string replace_process_image(const std::filesystem::path& program, const std::vector<std::string>& arguments) {
    auto argv = argument_pointers(arguments);
    ::execv(program.c_str(), argv.data());
    // execv returns only when it fails; on success the new program has taken over.
    return std::strerror(errno);
}

// Success means that the handler was started; its exit status is not seen.
std::error_code open_in_default_browser(const std::string& target, const std::string& handler_program) {
    if (handler_program.empty()) return std::make_error_code(std::errc::no_such_file_or_directory);
    try {
        // The handler may stay until the browser closes, so it is not waited for.
        spawn_program({handler_program, target}).let_go();
    } catch (const std::system_error& failure) {
        return failure.code();
    }
    return {};
}

}  // namespace torvix
