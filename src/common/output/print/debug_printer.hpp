/*
 * Gates writes with a flag read at each call, so switching it in the middle of a line cuts or
 * starts the output right there.
 */
#pragma once

#include "common/output/print/printer.hpp"

namespace torvix {

// Forwards to its target only while enabled; off when built.
class DebugPrinter : public RedirectablePrinter {
public:
    using RedirectablePrinter::RedirectablePrinter;

    void write(std::string_view text) override {
        if (enabled_) get_target_printer().write(text);
    }
    void writeln(std::string_view text = {}) override {
        if (enabled_) get_target_printer().writeln(text);
    }
    // Asks the target even while disabled, because dropped text does not move the target's
    // position.
    [[nodiscard]] bool is_on_new_line() const override { return get_target_printer().is_on_new_line(); }

    [[nodiscard]] bool enabled() const { return enabled_; }
    void set_enabled(bool enabled) { enabled_ = enabled; }

private:
    bool enabled_ = false;
};

}  // namespace torvix
