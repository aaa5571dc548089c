#pragma once

#include <ostream>

#include "tools/cli/cli_options.hpp"

namespace torvix::cli {

// Whether each output stream is a terminal (the program asks the system; tests say).
struct OutputTerminals {
    bool out_is_terminal = false;
    bool err_is_terminal = false;
};

// Loads the data set, runs (or explains) the query and writes the results to `out`; the loading
// log, warnings and errors go to `err`. Plain, BBCode and HTML results written to a terminal
// show its control characters as U+FFFD. Returns the exit status: 0 when a tease matched, 1 when
// none did, 2 for an invalid query, a catalogue that could not be loaded, a search that could not
// be completed or output that could not be written.
int run_search(const CliOptions& options, std::ostream& out, std::ostream& err, OutputTerminals terminals);

}  // namespace torvix::cli
