/*
 * Answers questions about the terminal and hands over the program's arguments without the program
 * name.
 */
#include "common/system/console.hpp"

#include <sys/ioctl.h>
#include <unistd.h>

namespace torvix {

bool is_terminal(StandardStream stream) {
    return ::isatty(stream == StandardStream::STANDARD_OUTPUT ? STDOUT_FILENO : STDERR_FILENO) == 1;
}

int terminal_columns() {
    winsize size{};
    // Standard error is asked, so redirecting standard output does not matter; a failed call or
    // zero columns gives 80.
    if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    return 80;
}

// The streams already carry bytes unchanged.
void prepare_standard_streams() {}

std::vector<std::string> command_line_arguments(int argc, char** argv) {
    if (argc <= 1) return {};
    return {argv + 1, argv + argc};
}

}  // namespace torvix
