/*
 * Takes the new-line state from the last character sent to the stream; nothing here flushes it.
 */
#include "common/output/print/file_printer.hpp"

namespace torvix {

void FilePrinter::write(std::string_view text) {
    if (text.empty()) return;
    stream_ << text;
    is_on_new_line_ = text.back() == '\n';
}

void FilePrinter::writeln(std::string_view text) {
    stream_ << text << '\n';
    is_on_new_line_ = true;
}

}  // namespace torvix
