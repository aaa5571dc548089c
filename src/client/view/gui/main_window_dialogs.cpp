// The main window's commands that end in a dialog: prompts, launch and summary logs, About.
#include <QPointer>

#include "client/updater/file_hasher.hpp"
#include "client/updater/file_tester.hpp"
#include "client/updater/temp_directory.hpp"
#include "client/view/gui/dialogs/about_dialog.hpp"
#include "client/view/gui/dialogs/config_dialog.hpp"
#include "client/view/gui/dialogs/stats_dialog.hpp"
#include "client/view/gui/dialogs/update_dialog.hpp"
#include "client/view/gui/dialogs/log_dialog.hpp"
#include "client/view/gui/dialogs/prompt_dialog.hpp"
#include "client/view/gui/main_window.hpp"
#include "client/view/gui/widgets/log_text.hpp"
#include "common/internet/url_scraper_factory.hpp"

namespace torvix {

// Title and button are fixed, so a caller supplies just the headline and the detail.
void MainWindow::show_copy_error(const std::string& headline, const std::string& detail) {
    // Left open while the window goes on.
    PromptDialog::open(this, PromptDialogOptions{PromptDialog::Icon::ERROR, headline, detail, "Copy Error",
                                                 PromptDialog::Buttons::OKAY});
}

void MainWindow::run_in_log_dialog(const std::string& title, const std::function<void(LogText&)>& body) {
    // Log lines serve events: a close of this window waits until the command has ended.
    ++busy_count_;
    // Read once, so that the dialog's set-up and the choice below to keep it open agree even if
    // the option changes while the body runs.
    const bool debug_launch = values_.debug_launch.get();
    // The pointer turns null if the dialog is destroyed while the body serves events, hence the
    // test before its use below.
    QPointer<LogDialog> dialog = LogDialog::open(this, title, debug_launch);
    body(dialog->log_text());
    if (dialog != nullptr) {
        // A run without warnings or errors closes its dialog by itself; otherwise the lines stay
        // up until the user has read them.
        if (dialog->log_text().any_warnings_or_errors() || debug_launch) {
            dialog->show_okay_button();
        } else {
            dialog->close();
        }
    }
    // Runs can nest, as a body serves events. With two of them the inner one takes the count from
    // 2 to 1 and leaves a postponed close alone; the outer one reaches 0 and carries it out.
    --busy_count_;
    if (busy_count_ == 0 && close_when_idle_) {
        close_when_idle_ = false;
        close();
    }
}

void MainWindow::open_update_dialog() {
    // A prepared update leaves its action in the cell, then closes the window through this.
    UpdateDialog::open(this, update_config_, data_set_.local_manifest.get(), std::make_unique<LocalFileHasher>(),
                       std::make_unique<LocalFileTester>(), std::make_unique<UrlScraperFactory>(),
                       std::make_unique<TempDirectoryCreator>(), shutdown_action_cell_,
                       [window = QPointer<MainWindow>(this)] {
                           // The callback holds the window weakly, as it may come after the window
                           // is gone.
                           if (window != nullptr) window->close_application();
                       });
}

void MainWindow::open_stats_dialog() { StatsDialog::open(this, database_stats_); }

void MainWindow::open_config_dialog() {
    // These three pointers are dereferenced here, so config, schema and user variables must be
    // loaded before this command can run. The manifest of the update and About dialogs is handed
    // on as a plain pointer instead.
    ConfigDialog::open(this, *data_set_.config, *data_set_.config_schema, *data_set_.user_variables,
                       values_.variables_changed, values_.debug_launch);
}

void MainWindow::open_about_dialog() {
    AboutDialog::open(
        this, AboutDialog::current_rows(data_set_.local_manifest.get()),
        [window = QPointer<MainWindow>(this)](const std::string& text) {
            if (window != nullptr) window->copy_to_clipboard(text);
        },
        [window = QPointer<MainWindow>(this)](const std::string& url) {
            if (window != nullptr) window->open_url(url);
        });
}

}  // namespace torvix
