#pragma once

#include <string>

#include "common/output/print/printer.hpp"

namespace torvix {

// Starts every line written through it with a fixed prefix ("Warning: ", "Error: ").
class PrefixingPrinter : public RedirectablePrinter {
public:
    PrefixingPrinter(IPrinter& target, std::string prefix) : RedirectablePrinter(target), prefix_(std::move(prefix)) {}

    void write(std::string_view text) override;
    void writeln(std::string_view text = {}) override;
    [[nodiscard]] bool is_on_new_line() const override { return get_target_printer().is_on_new_line(); }

private:
    std::string prefix_;
};

}  // namespace torvix
