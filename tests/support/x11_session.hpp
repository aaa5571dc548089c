#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace torvix::x11_test {

// A private virtual X server for one test: started on a free display, ended with the object.
class XvfbServer {
public:
    XvfbServer();
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // ":N", or empty when the server could not be started.
    [[nodiscard]] const std::string& display() const { return display_; }

private:
    void start();
    void stop();

    pid_t pid_ = -1;
    std::string display_;
};

enum class WindowKind { NORMAL, DIALOG, OTHER };

struct TopLevelWindow {
    unsigned id = 0;
    std::string title;
    WindowKind kind = WindowKind::OTHER;
    int width = 0;
    int height = 0;
};

// The mapped top-level windows of the display.
[[nodiscard]] std::vector<TopLevelWindow> mapped_windows(const std::string& display);

// Asks the window to close, as a window manager's close button does.
void request_close(const std::string& display, unsigned window);

// What happened to a process of the desktop application driven by `drive_application`.
struct DrivenRun {
    std::optional<int> exit_code;
    // Titles of the main windows (normal windows) that were seen open.
    std::vector<std::string> main_windows_seen;
    bool dialog_seen = false;
};

// Waits for the child process to end while pressing the close button of every window it shows,
// and returns its exit code. The splash ignores the close button until it prompts, so start-up
// runs to its end; a prompt and the main window are closed as soon as they appear. A process
// still running after `limit` is killed and reported without exit code.
[[nodiscard]] DrivenRun drive_application(pid_t pid, const std::string& display, std::chrono::seconds limit);

// Makes this process (a child about to start the application) use the display. The keyboard
// library behind Qt's X support reads strings past their end when the sanitizer checks them
// strictly, so that check is switched off for the application.
void use_display(const std::string& display);

// Starts `command` through the shell in `directory` on the display, its output into `log_file`.
[[nodiscard]] pid_t start_application(const std::string& display, const std::string& directory,
                                      const std::string& command, const std::string& log_file);

}  // namespace torvix::x11_test
