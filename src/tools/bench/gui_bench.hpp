#pragma once

#include <string>
#include <vector>

namespace torvix {

// torvix-bench gui: builds the main window on a catalogue offscreen at a fixed size and times a
// full repaint of it against swapping in a new result list and scrolling the card list and the
// table by a page; then scrolls the card list through many pages and reports the thumbnails
// decoded and kept and the resident memory; then times the window on hostile data (megabyte
// titles, a page of many megabytes). Prints JSON on stdout; returns the exit code.
[[nodiscard]] int run_gui_bench(const std::vector<std::string>& arguments);

}  // namespace torvix
