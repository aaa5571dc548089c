#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace torvix {

using ProcessId = std::int64_t;

ProcessId current_process_id();

// Whether a process with this id exists (one we may not signal still exists).
bool process_exists(ProcessId pid);

// The path of the running executable.
std::filesystem::path executable_path();

// A program started by this process; it is waited for or let go, at most once.
class ChildProcess {
public:
    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&&) = delete;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();

    [[nodiscard]] ProcessId id() const { return id_; }
    // Waits for the child to end: its exit code; a child ended by a signal gives 128 plus the
    // signal, as shells do. Throws std::system_error.
    int wait();
    // Collects the child's exit status on a thread of its own, so that the caller need not wait.
    void let_go();

private:
    // The process handle on Windows; unused on POSIX.
    using Handle = std::intptr_t;
    ChildProcess(ProcessId id, Handle handle) : id_(id), handle_(handle) {}
    friend ChildProcess spawn_program(const std::vector<std::string>& arguments);
    friend int run_shell_command(const std::string& command);

    ProcessId id_ = 0;
    Handle handle_ = -1;
};

// Starts a program, found on the search path, with the arguments given (the first names the
// program), without a shell. Throws std::system_error; ENOENT when the program cannot be found.
ChildProcess spawn_program(const std::vector<std::string>& arguments);

// Runs the command text with the system shell ("/bin/sh -c", "cmd.exe /c") and waits for it.
// Throws std::system_error when the shell itself cannot be started.
int run_shell_command(const std::string& command);

// Starts the program (argument 0 included in `arguments`) in a new process with a session of
// its own and, on Windows, a console of its own; the system's reason on failure.
std::optional<std::string> start_detached_process(const std::filesystem::path& program,
                                                  const std::vector<std::string>& arguments);

// Replaces the current process image with the program (argument 0 included in `arguments`);
// returns only on failure, with the system's reason. Windows has no such call: there a new
// process takes the arguments and this one ends with its exit code.
std::string replace_process_image(const std::filesystem::path& program, const std::vector<std::string>& arguments);

// Hands a file or address to the desktop's default web browser, through `handler_program` when
// one is named (xdg-open, open) and through the shell's own association on Windows otherwise.
// std::errc::no_such_file_or_directory when no browser could be found.
[[nodiscard]] std::error_code open_in_default_browser(const std::string& target, const std::string& handler_program);

}  // namespace torvix
