/*
 * Starts other programs for the tests, either waiting for them to finish or keeping them in the
 * background with their standard output readable line by line. Both ways build the argument array
 * before fork and share one function for the child's side, so the child does no allocation. A
 * temporary directory class gives files a place that disappears with its object.
 */
#include "common/internet/internet_test_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace torvix::internet_test {
namespace {

// The pointers refer to the strings in arguments, which must outlive the result and stay
// unchanged. execvp needs the null at the end.
std::vector<char*> argv_of(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    return argv;
}

// Between fork and exec only async-signal-safe calls are allowed.
[[noreturn]] void exec_child(const std::vector<char*>& argv, int output_fd, int error_fd) {
    // Has the kernel kill the child when the thread that forked it ends, so a crashed test run
    // leaves no program behind.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // dup2 gives copies without the close-on-exec flag, so these streams survive exec while the
    // original descriptors are closed.
    dup2(output_fd, STDOUT_FILENO);
    dup2(error_fd, STDERR_FILENO);
    execvp(argv[0], argv.data());
    // Reached only when execvp fails. _exit skips the exit handlers and buffered output inherited
    // from the parent.
    _exit(127);
}

}  // namespace

TemporaryDirectory::TemporaryDirectory() {
    // mkdtemp replaces the six X's in place, so it needs a writable string.
    std::string name = (std::filesystem::temp_directory_path() / "torvix-internet-test-XXXXXX").string();
    if (mkdtemp(name.data()) == nullptr) throw std::system_error(errno, std::generic_category(), "mkdtemp");
    path_ = name;
}

TemporaryDirectory::~TemporaryDirectory() {
    // With an error code, a failed removal doesn't throw out of the destructor.
    std::error_code error;
    std::filesystem::remove_all(path_, error);
}

int run_program(const std::vector<std::string>& arguments, const std::filesystem::path& output_file) {
    const std::vector<char*> argv = argv_of(arguments);
    const int output_fd = ::open(output_file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (output_fd < 0) throw std::system_error(errno, std::generic_category(), "open " + output_file.string());
    const pid_t pid = fork();
    if (pid == 0) exec_child(argv, output_fd, output_fd);
    ::close(output_fd);
    if (pid < 0) throw std::system_error(errno, std::generic_category(), "fork");
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) throw std::system_error(errno, std::generic_category(), "waitpid");
    }
    // A program killed by a signal gives 128 plus its number, as in shells: SIGKILL, 9, becomes
    // 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

ChildProcess::ChildProcess(const std::vector<std::string>& arguments, const std::filesystem::path& error_file) {
    const std::vector<char*> argv = argv_of(arguments);
    const int error_fd = ::open(error_file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (error_fd < 0) throw std::system_error(errno, std::generic_category(), "open " + error_file.string());
    std::array<int, 2> pipe_fds{};
    if (pipe2(pipe_fds.data(), O_CLOEXEC) != 0) {
        ::close(error_fd);
        throw std::system_error(errno, std::generic_category(), "pipe");
    }
    pid_ = fork();
    if (pid_ == 0) exec_child(argv, pipe_fds[1], error_fd);
    ::close(error_fd);
    ::close(pipe_fds[1]);
    // The parent's copy of the write end is closed by now, otherwise reading would not see end of
    // file when the child exits.
    output_fd_ = pipe_fds[0];
    // The destructor doesn't run after a throwing constructor, so the pipe is closed here.
    if (pid_ < 0) {
        ::close(output_fd_);
        throw std::system_error(errno, std::generic_category(), "fork");
    }
}

ChildProcess::~ChildProcess() {
    // kill with 0 or a negative number addresses whole groups of processes. Waiting afterwards
    // reaps the child, so no zombie remains.
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    if (output_fd_ >= 0) ::close(output_fd_);
}

// Returns a line without its newline, or nothing on timeout, end of output or a read error. Text
// after the last newline stays in pending_output_ for the next call.
std::optional<std::string> ChildProcess::read_line(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (const auto end = pending_output_.find('\n'); end != std::string::npos) {
            std::string line = pending_output_.substr(0, end);
            pending_output_.erase(0, end + 1);
            return line;
        }
        // Computed anew in each round, so interrupted calls and partial lines don't extend the
        // total wait.
        const auto remaining =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (remaining.count() <= 0) return std::nullopt;
        pollfd poll_fd{output_fd_, POLLIN, 0};
        const int ready = poll(&poll_fd, 1, static_cast<int>(remaining.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return std::nullopt;
        std::array<char, 4096> buffer{};
        const ssize_t count = ::read(output_fd_, buffer.data(), buffer.size());
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) return std::nullopt;
        pending_output_.append(buffer.data(), static_cast<std::size_t>(count));
    }
}

}  // namespace torvix::internet_test
