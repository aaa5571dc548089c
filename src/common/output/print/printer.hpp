#pragma once

#include <string_view>

namespace torvix {

// A line-oriented text sink. Printers are borrowed: whoever holds one outlives every writer.
class IPrinter {
public:
    virtual ~IPrinter() = default;
    virtual void write(std::string_view text) = 0;
    virtual void writeln(std::string_view text = {}) = 0;
    [[nodiscard]] virtual bool is_on_new_line() const = 0;
};

// A printer that forwards to a target that can be replaced.
class IRedirectablePrinter : public IPrinter {
public:
    [[nodiscard]] virtual IPrinter& get_target_printer() const = 0;
    virtual void set_target_printer(IPrinter& target) = 0;
};

// Holds the target of a redirectable printer; subclasses decide what is forwarded.
class RedirectablePrinter : public IRedirectablePrinter {
public:
    explicit RedirectablePrinter(IPrinter& target) : target_(&target) {}

    [[nodiscard]] IPrinter& get_target_printer() const override { return *target_; }
    void set_target_printer(IPrinter& target) override { target_ = &target; }

private:
    IPrinter* target_;
};

}  // namespace torvix
