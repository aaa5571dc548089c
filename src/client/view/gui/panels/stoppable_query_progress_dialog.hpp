#pragma once

#include <cstdint>
#include <stop_token>

#include "client/view/gui/dialogs/query_progress_dialog.hpp"

namespace torvix {

// The query-progress dialog with a way out: "Cancel" and Escape ask the running query to stop.
// The query runs on a worker thread while this dialog, which blocks the rest of the
// application, is served as usual.
class StoppableQueryProgressDialog final : public QueryProgressDialog {
    Q_OBJECT

public:
    StoppableQueryProgressDialog(QWidget* parent, std::int64_t number_of_teases, std::stop_source stop_source);

    [[nodiscard]] bool is_stop_requested() const { return stop_source_.stop_requested(); }

public slots:
    void reject() override;

private:
    std::stop_source stop_source_;
};

}  // namespace torvix
