/*
 * Appends text to a string builder and notes whether the last character was a newline; an empty
 * write changes neither.
 */
#include "common/output/print/capturing_printer.hpp"

namespace torvix {

void CapturingPrinter::write(std::string_view text) {
    if (text.empty()) return;
    builder_.put(text);
    is_on_new_line_ = text.back() == '\n';
}

void CapturingPrinter::writeln(std::string_view text) {
    if (!text.empty()) builder_.put(text);
    builder_.put("\n");
    is_on_new_line_ = true;
}

}  // namespace torvix
