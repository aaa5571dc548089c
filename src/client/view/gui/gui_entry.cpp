#include "client/view/gui/gui_entry.hpp"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QDir>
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
#include "common/system/argument.hpp"
#include "common/system/console.hpp"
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

// The toolkit ends the process when it finds no display; this says so in one line instead, and
// ends with the start-up failure code. The toolkit's own messages about it are held back.
class DisplayOpeningWatch {
public:
    DisplayOpeningWatch() { previous_handler_ = qInstallMessageHandler(&DisplayOpeningWatch::handle); }
    DisplayOpeningWatch(const DisplayOpeningWatch&) = delete;
    DisplayOpeningWatch& operator=(const DisplayOpeningWatch&) = delete;
    // The display is open: later messages go where they went before, the held ones first.
    ~DisplayOpeningWatch() {
        qInstallMessageHandler(previous_handler_);
        for (const HeldMessage& message : held_messages()) {
            qt_message_output(message.type, QMessageLogContext(), message.text);
        }
        held_messages().clear();
    }

private:
    struct HeldMessage {
        QtMsgType type;
        QString text;
    };
    // Only the thread that opens the display writes here, before any other thread exists.
    static std::vector<HeldMessage>& held_messages() {
        static std::vector<HeldMessage> messages;
        return messages;
    }
    static void handle(QtMsgType type, const QMessageLogContext& /*context*/, const QString& text) {
        if (type != QtFatalMsg) {
            held_messages().push_back({type, text});
            return;
        }
        std::cerr << "Error: No display could be opened" << display_description() << "\n" << std::flush;
        std::_Exit(FAILURE_EXIT_CODE);
    }
    static std::string display_description() {
        const QByteArray x11 = qgetenv("DISPLAY");
        const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
        if (x11.isEmpty() && wayland.isEmpty()) return ": neither DISPLAY nor WAYLAND_DISPLAY is set";
        std::string description = " (";
        if (!x11.isEmpty()) description += "DISPLAY '" + x11.toStdString() + "'";
        if (!x11.isEmpty() && !wayland.isEmpty()) description += ", ";
        if (!wayland.isEmpty()) description += "WAYLAND_DISPLAY '" + wayland.toStdString() + "'";
        return description + ")";
    }

    QtMessageHandler previous_handler_ = nullptr;
};

std::unique_ptr<QApplication> open_application(int& argc, char** argv) {
    const DisplayOpeningWatch watch;
    return std::make_unique<QApplication>(argc, argv);
}

}  // namespace

int run_gui_entry(int argc, char** argv) {
    prepare_standard_streams();
    // Recorded before the toolkit reads its own options from the same list.
    std::vector<std::string> arguments = command_line_arguments(argc, argv);
    // The updater's temporary copy runs from a folder of its own inside the installation, which
    // is its working directory; the toolkit's plugins stay beside the installed program.
    if (std::find(arguments.begin(), arguments.end(), Argument::PERFORM_UPDATE) != arguments.end()) {
        QCoreApplication::addLibraryPath(QDir::currentPath());
    }
    const std::unique_ptr<QApplication> opened = open_application(argc, argv);
    QApplication& application = *opened;
    // Windows come and go between the phases; only the entry ends the loop.
    QApplication::setQuitOnLastWindowClosed(false);
    configure_theme_styles(application);
    GuiEntry entry(std::move(arguments));
    QTimer::singleShot(0, &application, [&entry] { entry.run(); });
    QApplication::exec();
    return entry.exit_code();
}

}  // namespace torvix
