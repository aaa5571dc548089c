#include "client/view/gui/panels/stoppable_query_progress_dialog.hpp"

#include <QLayout>
#include <QPushButton>
#include <utility>

namespace torvix {

StoppableQueryProgressDialog::StoppableQueryProgressDialog(QWidget* parent, std::int64_t number_of_teases,
                                                           std::stop_source stop_source)
    : QueryProgressDialog(parent, number_of_teases), stop_source_(std::move(stop_source)) {
    QPushButton& cancel = add_button("Cancel", 0, [this] { reject(); });
    cancel.setObjectName("cancel_button");
    // The dialog is already on screen: a button added now would show only after the next event
    // pass, which a busy query may not give before its first report.
    for (QWidget* widget = &cancel; widget != nullptr && widget != this; widget = widget->parentWidget()) {
        if (widget->isHidden()) widget->show();
    }
    // The dialog has grown to make room for the button row.
    if (layout() != nullptr) layout()->activate();
    focus_button(0);
}

// The dialog stays until the run has ended; only the request is recorded here.
void StoppableQueryProgressDialog::reject() {
    stop_source_.request_stop();
    for (QPushButton* button : buttons_in_column(0)) button->setEnabled(false);
}

}  // namespace torvix
