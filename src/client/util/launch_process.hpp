#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace torvix {

// Starts a program, found on the search path, with the arguments given (the first names the
// program), without a shell. Throws std::system_error; ENOENT when the program cannot be found.
pid_t spawn_program(const std::vector<std::string>& arguments);

// Waits for a child to end; a child ended by a signal gives 128 plus the signal, as shells do.
int wait_for_exit_code(pid_t pid);

// Collects the child's exit status on a thread of its own, so that the caller need not wait.
void reap_in_background(pid_t pid);

// Runs the command text with the system shell and waits for it. Throws std::system_error when
// the shell itself cannot be started.
int run_shell_command(const std::string& command);

}  // namespace torvix
