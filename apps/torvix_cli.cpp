// torvix-cli: searches the catalogue with a query and writes the results to standard output.
#include <unistd.h>

#include <iostream>

#include "client/view/console_progress_display.hpp"
#include "tools/cli/cli_options.hpp"
#include "tools/cli/cli_search.hpp"

int main(int argc, char** argv) {
    using namespace torvix::cli;
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const CliCommand command = parse_cli_command_line(arguments);
    if (std::holds_alternative<ShowHelp>(command)) {
        std::cout << CLI_HELP;
        return 0;
    }
    if (const auto* error = std::get_if<std::string>(&command)) {
        std::cerr << "torvix-cli: " << *error << "\nTry 'torvix-cli --help'.\n";
        return 2;
    }
    const OutputTerminals terminals{isatty(STDOUT_FILENO) == 1,
                                    torvix::ConsoleProgressDisplay::standard_error_is_terminal()};
    return run_search(std::get<CliOptions>(command), std::cout, std::cerr, terminals);
}
