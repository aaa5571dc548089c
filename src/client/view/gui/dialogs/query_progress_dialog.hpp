#pragma once

#include <cstdint>

#include "client/view/gui/dialogs/modal_dialog.hpp"

class QLabel;
class QProgressBar;

namespace torvix {

// Progress while a query runs on the GUI thread. A scoped object: made on the stack around the
// run, it is shown when built and gone when the scope is left, however it is left.
class QueryProgressDialog : public ModalDialog {
    Q_OBJECT

public:
    static constexpr int WIDTH = 200;
    static constexpr int HEIGHT = 100;

    QueryProgressDialog(QWidget* parent, std::int64_t number_of_teases);

    // Shows "{percentage}%" and the bar at that value, and draws them at once: the query keeps
    // the GUI thread busy, so nothing else would.
    void show_progress(int percentage_complete);
    // Moves the bar per tease rather than per percent (the label keeps the percentage), for a
    // run that can tell how many teases it has searched.
    void show_teases_searched(std::int64_t teases_searched);

    [[nodiscard]] QString percentage_text() const;
    [[nodiscard]] int bar_value() const;

private:
    std::int64_t number_of_teases_;
    bool is_bar_per_tease_ = false;
    QLabel* percentage_label_;
    QProgressBar* bar_;
};

}  // namespace torvix
