#pragma once

#include <string>
#include <vector>

namespace torvix {

enum class StandardStream { STANDARD_OUTPUT, STANDARD_ERROR };

// Whether the stream is a terminal (a console on Windows).
[[nodiscard]] bool is_terminal(StandardStream stream);

// The width of the terminal that standard error goes to, 80 when it can't be told.
[[nodiscard]] int terminal_columns();

// Makes the standard streams carry the program's UTF-8 text byte for byte: a console shows it
// as UTF-8 and understands the escape sequences of progress bars, and no line end is
// translated. Call once at the start of main.
void prepare_standard_streams();

// The command line's arguments after the program name, as UTF-8 whatever the system's code page.
[[nodiscard]] std::vector<std::string> command_line_arguments(int argc, char** argv);

}  // namespace torvix
