#pragma once

#include "common/output/print/printer.hpp"

namespace torvix {

// Writes through to its target with every terminal control character of the text shown as
// U+FFFD, so that catalogue text written by a plain formatter cannot drive a terminal.
class ControlShowingPrinter : public RedirectablePrinter {
public:
    using RedirectablePrinter::RedirectablePrinter;

    void write(std::string_view text) override;
    void writeln(std::string_view text = {}) override;
    [[nodiscard]] bool is_on_new_line() const override { return get_target_printer().is_on_new_line(); }
};

}  // namespace torvix
