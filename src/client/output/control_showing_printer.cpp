/*
 * Converts the text of each call before the target printer receives it; the target itself ends the
 * line for writeln.
 */
#include "client/output/control_showing_printer.hpp"

#include "client/output/terminal_text.hpp"

namespace torvix {

void ControlShowingPrinter::write(std::string_view text) {
    get_target_printer().write(show_terminal_controls(text));
}

void ControlShowingPrinter::writeln(std::string_view text) {
    get_target_printer().writeln(show_terminal_controls(text));
}

}  // namespace torvix
