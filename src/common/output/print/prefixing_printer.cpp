/*
 * Cuts text after each newline and asks the target before each piece whether a line is starting,
 * so a line built from several writes gets one prefix.
 */
#include "common/output/print/prefixing_printer.hpp"

namespace torvix {

void PrefixingPrinter::write(std::string_view text) {
    IPrinter& target = get_target_printer();
    while (!text.empty()) {
        if (target.is_on_new_line()) target.write(prefix_);
        const auto line_end = text.find('\n');
        const auto piece_size = line_end == std::string_view::npos ? text.size() : line_end + 1;
        target.write(text.substr(0, piece_size));
        text.remove_prefix(piece_size);
    }
}

void PrefixingPrinter::writeln(std::string_view text) {
    write(text);
    // True for empty text or text ending in a newline, so the blank line that follows is prefixed
    // too.
    if (get_target_printer().is_on_new_line()) get_target_printer().write(prefix_);
    get_target_printer().writeln();
}

}  // namespace torvix
