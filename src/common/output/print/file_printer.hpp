#pragma once

#include <ostream>

#include "common/output/print/printer.hpp"

namespace torvix {

// Writes to an open stream that it neither opens nor closes.
class FilePrinter : public IPrinter {
public:
    explicit FilePrinter(std::ostream& stream) : stream_(stream) {}

    void write(std::string_view text) override;
    void writeln(std::string_view text = {}) override;
    [[nodiscard]] bool is_on_new_line() const override { return is_on_new_line_; }

private:
    std::ostream& stream_;
    // Nothing is known about what the stream already holds.
    bool is_on_new_line_ = false;
};

}  // namespace torvix
