#include "client/view/gui/util/run_worker_routine.hpp"

#include <pthread.h>

#include <atomic>
#include <exception>
#include <thread>

#include <QEventLoop>
#include <QMetaObject>

#include "client/view/progress_display.hpp"

namespace torvix {

namespace {

// Linux keeps 15 characters of a thread's name.
constexpr std::size_t THREAD_NAME_LIMIT = 15;

void name_this_thread(std::string_view name) {
    const std::string shortened(name.substr(0, THREAD_NAME_LIMIT));
    pthread_setname_np(pthread_self(), shortened.c_str());
}

}  // namespace

std::optional<std::string> run_on_worker_thread(const std::function<void()>& body, std::string_view thread_name) {
    QEventLoop loop;
    std::atomic<bool> finished = false;
    std::optional<std::string> error;
    std::thread worker([&] {
        name_this_thread(thread_name);
        try {
            body();
        } catch (const std::exception& exception) {
            error = exception.what();
        } catch (...) {
            error = "unknown error";
        }
        finished = true;
        // A quit posted before the loop runs is kept for it.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    // Joining early would deadlock against a call the worker is waiting to have carried out on
    // this thread; a loop ended by someone else is entered again.
    while (!finished) loop.exec();
    worker.join();
    return error;
}

void report_unexpected_worker_error(IProgressDisplay& window, const std::string& message) {
    window.print_fatal_and_prompt_on_exit("Unexpected error: " + message);
}

}  // namespace torvix
