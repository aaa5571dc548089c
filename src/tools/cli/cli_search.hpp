#pragma once

#include <ostream>

#include "tools/cli/cli_options.hpp"

namespace torvix::cli {

// Loads the data set, runs (or explains) the query and writes the results to `out`; the loading
// log, warnings and errors go to `err`. Returns the exit status: 0 when a tease matched, 1 when
// none did, 2 for an invalid query or output that could not be written.
int run_search(const CliOptions& options, std::ostream& out, std::ostream& err, bool err_is_terminal);

}  // namespace torvix::cli
