#include "client/view/gui/gui_entry.hpp"

#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "client/startup/startup.hpp"
#include "client/view/console_progress_display.hpp"
#include "client/view/gui/dialogs/splash_dialog.hpp"
#include "client/view/gui/main_window.hpp"
#include "client/view/gui/theme.hpp"
#include "client/view/gui/util/run_worker_routine.hpp"
#include "client/view/tee_progress_display.hpp"
#include "common/system/user_cache_directory.hpp"

namespace torvix {

namespace {

constexpr int FAILURE_EXIT_CODE = 1;

// A splash window whose log is also copied to the standard error, for the record.
class EchoedSplash {
public:
    EchoedSplash() : echo_(std::cerr, false), display_(splash_, echo_) {}

    [[nodiscard]] IProgressDisplay& display() { return display_; }

private:
    SplashDialog splash_;
    ConsoleProgressDisplay echo_;
    TeeProgressDisplay display_;
};

class GuiEntry {
public:
    explicit GuiEntry(std::vector<std::string> arguments) : arguments_(std::move(arguments)) {}

    // Everything after the event loop has started; the loop is told to quit at the end.
    void run() {
        run_startup();
        if (data_set_ && !quit_after_startup_) run_main_window();
        QCoreApplication::quit();
    }

    [[nodiscard]] int exit_code() const { return exit_code_; }

private:
    void run_startup() {
        EchoedSplash splash;
        IProgressDisplay& display = splash.display();
        const ProgressDisplayScope scope(display);
        exit_code_ = run_worker_routine<int>([&] { return startup_routine(display); }, display, "GUI startup",
                                             FAILURE_EXIT_CODE);
    }

    // On the worker thread.
    int startup_routine(IProgressDisplay& display) {
        auto [result, command_line] = startup(arguments_, display);
        const int exit_code =
            result.shutdown_action ? result.shutdown_action->perform_action(display) : result.exit_code;
        if (result.run_main_application) {
            DataSetLoadOptions options;
            options.no_load = command_line && command_line->no_load;
            options.snapshot_directory = try_get_user_cache_directory();
            data_set_.emplace(load_dataset(display, options));
        }
        if (command_line) {
            if (command_line->startup_pause) display.prompt_on_exit(true);
            if (command_line->startup_quit) quit_after_startup_ = true;
        }
        return exit_code;
    }

    void run_main_window() {
        std::shared_ptr<ShutdownActionCell> shutdown_action;
        {
            // The window deletes itself when closed; the cell outlives it.
            QPointer<MainWindow> window = new MainWindow(std::move(*data_set_));
            data_set_.reset();
            shutdown_action = window->shutdown_action_cell();
            QEventLoop loop;
            QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
            window->show();
            loop.exec();
        }
        const std::shared_ptr<IShutdownAction> action = shutdown_action->get();
        if (!action) return;
        EchoedSplash splash;
        IProgressDisplay& display = splash.display();
        const ProgressDisplayScope scope(display);
        exit_code_ = run_worker_routine<int>([&] { return action->perform_action(display); }, display, "GUI shutdown",
                                             FAILURE_EXIT_CODE);
    }

    const std::vector<std::string> arguments_;
    int exit_code_ = 0;
    // Written by the start-up worker, read after it has been joined.
    std::optional<DataSet> data_set_;
    bool quit_after_startup_ = false;
};

}  // namespace

int run_gui_entry(int argc, char** argv) {
    // Recorded before the toolkit reads its own options from the same list.
    std::vector<std::string> arguments(argv + 1, argv + argc);
    QApplication application(argc, argv);
    // Windows come and go between the phases; only the entry ends the loop.
    QApplication::setQuitOnLastWindowClosed(false);
    configure_theme_styles(application);
    GuiEntry entry(std::move(arguments));
    QTimer::singleShot(0, &application, [&entry] { entry.run(); });
    QApplication::exec();
    return entry.exit_code();
}

}  // namespace torvix
