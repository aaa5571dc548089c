#pragma once

#include <QPointer>
#include <QScrollArea>

#include "client/util/database_stats.hpp"
#include "client/view/gui/dialogs/modal_dialog.hpp"

class QTabWidget;

namespace torvix {

// Summary figures of the catalogue in eight tabs of two-column or ranked tables. Only the current
// tab's table exists: it is built when its tab becomes current and dropped when another does.
// Made only on the heap; it deletes itself when it closes.
class StatsDialog : public ModalDialog {
    Q_OBJECT

public:
    // The statistics are borrowed and must outlive the dialog.
    StatsDialog(QWidget* parent, const DatabaseStats& database_stats);
    ~StatsDialog() override;
    StatsDialog(const StatsDialog&) = delete;
    StatsDialog& operator=(const StatsDialog&) = delete;

    // Builds and shows the dialog with "Okay" focused. Null when it was closed while it was being shown.
    static QPointer<StatsDialog> open(QWidget* parent, const DatabaseStats& database_stats);

    [[nodiscard]] QTabWidget& notebook() const { return *notebook_; }
    // The scrolling table of the current tab.
    [[nodiscard]] QScrollArea* current_table() const { return table_; }

private:
    void show_tab(int index);

    const DatabaseStats& database_stats_;
    QTabWidget* notebook_;
    QPointer<QScrollArea> table_;
};

}  // namespace torvix
