// The desktop application's entry. Until the window exists, it runs the start-up phase with
// its progress on the terminal and ends with the phase's exit code.
#include <iostream>
#include <string>
#include <vector>

#include "client/startup/startup.hpp"
#include "client/view/console_progress_display.hpp"

int main(int argc, char** argv) {
    using namespace torvix;
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    ConsoleProgressDisplay display(std::cerr, ConsoleProgressDisplay::standard_error_is_terminal());
    int exit_code = 0;
    {
        ProgressDisplayScope scope(display);
        auto [result, command_line] = startup(arguments, display);
        exit_code = result.exit_code;
        if (result.shutdown_action) exit_code = result.shutdown_action->perform_action(display);
    }
    return exit_code;
}
