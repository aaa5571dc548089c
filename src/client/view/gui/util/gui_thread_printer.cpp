/*
 * Wraps each printer call as a step and runs it on the context object's thread, directly when the
 * caller is already there, otherwise as a blocking queued call.
 */
#include "client/view/gui/util/gui_thread_printer.hpp"

#include <QMetaObject>
#include <QObject>
#include <QThread>

namespace torvix {

void GuiThreadPrinter::on_context_thread(const std::function<void()>& step) const {
    if (QThread::currentThread() == context_.thread()) {
        // Waiting for our own thread would deadlock.
        step();
    } else {
        QMetaObject::invokeMethod(&context_, step, Qt::BlockingQueuedConnection);
    }
}

void GuiThreadPrinter::write(std::string_view text) {
    // The step may refer to the caller's text because it has ended before on_context_thread
    // returns.
    on_context_thread([&] { target_.write(text); });
}

void GuiThreadPrinter::writeln(std::string_view text) {
    on_context_thread([&] { target_.writeln(text); });
}

bool GuiThreadPrinter::is_on_new_line() const {
    bool on_new_line = true;
    on_context_thread([&] { on_new_line = target_.is_on_new_line(); });
    return on_new_line;
}

}  // namespace torvix
