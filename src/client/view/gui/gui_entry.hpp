#pragma once

namespace torvix {

// The desktop application: the start-up phase and the loading of the data set on a worker
// thread under a splash window, the main window, then any shutdown action it left under a
// second splash. Returns the process's exit code.
int run_gui_entry(int argc, char** argv);

}  // namespace torvix
