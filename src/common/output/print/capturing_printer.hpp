#pragma once

#include <string>

#include "common/output/print/printer.hpp"
#include "common/util/string_builder.hpp"

namespace torvix {

// Collects everything written in memory (for the clipboard and for log texts).
class CapturingPrinter : public IPrinter {
public:
    void write(std::string_view text) override;
    void writeln(std::string_view text = {}) override;
    [[nodiscard]] bool is_on_new_line() const override { return is_on_new_line_; }

    // Empties the collected text; the new-line state stays as it was.
    void clear() { builder_.clear(); }
    [[nodiscard]] std::string text() const { return builder_.get_text(); }

private:
    StringBuilder builder_;
    bool is_on_new_line_ = true;
};

}  // namespace torvix
