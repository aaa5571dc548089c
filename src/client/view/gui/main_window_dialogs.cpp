// Until the dialogs are part of the application: the log is kept out of view and prompts and
// the About dialog show nothing.
#include "client/view/gui/main_window.hpp"
#include "client/view/gui/widgets/log_text.hpp"

namespace torvix {

void MainWindow::show_copy_error(const std::string&, const std::string&) {}

void MainWindow::run_in_log_dialog(const std::string&, const std::function<void(LogText&)>& body) {
    LogText log;
    body(log);
}

void MainWindow::open_about_dialog() {}

}  // namespace torvix
