// torvix-cli: searches the catalogue with a query and writes the results to standard output.
#include <iostream>

#include "client/view/console_progress_display.hpp"
#include "common/system/console.hpp"
#include "tools/cli/cli_options.hpp"
#include "tools/cli/cli_search.hpp"

// The parsed command line is either a help request, an error message or the options of a search.
// Help ends with 0 and a bad command line with 2; otherwise the status is that of run_search.
int main(int argc, char** argv) {
    using namespace torvix::cli;
    torvix::prepare_standard_streams();
    const std::vector<std::string> arguments = torvix::command_line_arguments(argc, argv);
    const CliCommand command = parse_cli_command_line(arguments);
    if (std::holds_alternative<ShowHelp>(command)) {
        std::cout << CLI_HELP;
        return 0;
    }
    if (const auto* error = std::get_if<std::string>(&command)) {
        std::cerr << "torvix-cli: " << *error << "\nTry 'torvix-cli --help'.\n";
        return 2;
    }
    const OutputTerminals terminals{torvix::is_terminal(torvix::StandardStream::STANDARD_OUTPUT),
                                    torvix::ConsoleProgressDisplay::standard_error_is_terminal()};
    // Help and errors have returned above; std::get would throw if the command held anything but
    // options.
    return run_search(std::get<CliOptions>(command), std::cout, std::cerr, terminals);
}
