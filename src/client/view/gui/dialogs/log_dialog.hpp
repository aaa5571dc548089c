#pragma once

#include <string>

#include <QPointer>

#include "client/view/gui/dialogs/modal_dialog.hpp"

namespace torvix {

class LogText;

// The log of a launch or of the summary generation. Made only on the heap (`open`); it deletes
// itself when it closes.
class LogDialog : public ModalDialog {
    Q_OBJECT

public:
    static constexpr int WIDTH = 480;
    static constexpr int HEIGHT = 400;

    // Builds and shows the dialog; with debug_enabled the log's debug printer writes too. Null
    // when it was closed while it was being shown.
    static QPointer<LogDialog> open(QWidget* parent, const std::string& title, bool debug_enabled = false);

    [[nodiscard]] LogText& log_text() const { return *log_text_; }
    // Adds "Okay", which closes the dialog, and gives it the focus.
    void show_okay_button();

private:
    LogDialog(QWidget* parent, const std::string& title, bool debug_enabled);

    LogText* log_text_;
    bool has_okay_button_ = false;
};

}  // namespace torvix
