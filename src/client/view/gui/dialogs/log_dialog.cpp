/*
 * Fills a modal dialog with a single log box that takes all of the content area. The debug printer
 * is switched on or off before the dialog is shown, so the setting holds from the start.
 */
#include "client/view/gui/dialogs/log_dialog.hpp"

#include <QVBoxLayout>

#include "client/view/gui/widgets/log_text.hpp"
#include "client/view/gui/widgets/styled_frame.hpp"
#include "client/view/gui/widgets/styled_text.hpp"

namespace torvix {

LogDialog::LogDialog(QWidget* parent, const std::string& title, bool debug_enabled)
    : ModalDialog(parent, ModalDialogOptions{.width = WIDTH, .height = HEIGHT, .title = title}),
      log_text_(new LogText(3, &content_frame())) {
    setAttribute(Qt::WA_DeleteOnClose);
    log_text_->debug_printer().set_enabled(debug_enabled);
    auto* layout = new QVBoxLayout(&content_frame());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(log_text_);
    // The box fills the dialog whatever its line count says.
    log_text_->textbox().setMinimumHeight(0);
    log_text_->textbox().setMaximumHeight(QWIDGETSIZE_MAX);
    log_text_->textbox().setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
}

QPointer<LogDialog> LogDialog::open(QWidget* parent, const std::string& title, bool debug_enabled) {
    QPointer<LogDialog> dialog = new LogDialog(parent, title, debug_enabled);
    dialog->present();
    // The guarded pointer has become null if closing during present() deleted the dialog.
    return dialog;
}

void LogDialog::show_okay_button() {
    // A repeated call adds no second button and only moves the focus back.
    if (!has_okay_button_) {
        add_button(QStringLiteral("Okay"), 0, [this] { accept(); });
        has_okay_button_ = true;
    }
    focus_button(0);
}

}  // namespace torvix
