#pragma once

#include <functional>
#include <string_view>

#include "common/output/print/printer.hpp"

class QObject;

namespace torvix {

// Lets a worker thread write to a printer that belongs to the GUI thread: each call is carried
// out on the thread of `context`, in the order made, while the caller waits. Calls made on that
// thread itself go straight through. The context must outlive every writer, and the GUI thread
// must serve events while a worker writes.
class GuiThreadPrinter final : public IPrinter {
public:
    GuiThreadPrinter(QObject& context, IPrinter& target) : context_(context), target_(target) {}

    void write(std::string_view text) override;
    void writeln(std::string_view text = {}) override;
    [[nodiscard]] bool is_on_new_line() const override;

private:
    void on_context_thread(const std::function<void()>& step) const;

    QObject& context_;
    IPrinter& target_;
};

}  // namespace torvix
