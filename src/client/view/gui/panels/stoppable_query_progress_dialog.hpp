#pragma once

#include <cstdint>
#include <stop_token>

#include "client/view/gui/dialogs/query_progress_dialog.hpp"

namespace torvix {

// The query-progress dialog with a way out: "Cancel" and Escape ask the running query to stop.
// The query runs on the GUI thread, so each progress report also lets the user's clicks and
// keys through to this dialog (the rest of the application is blocked by it).
class StoppableQueryProgressDialog final : public QueryProgressDialog {
    Q_OBJECT

public:
    StoppableQueryProgressDialog(QWidget* parent, std::int64_t number_of_teases, std::stop_source stop_source);

    // Shows the percentage, then serves the input that arrived meanwhile.
    void report_progress(int percentage_complete);

    [[nodiscard]] bool is_stop_requested() const { return stop_source_.stop_requested(); }

public slots:
    void reject() override;

private:
    std::stop_source stop_source_;
};

}  // namespace torvix
