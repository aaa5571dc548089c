#pragma once

#include <QTableView>
#include <optional>

#include "client/view/gui/widgets/list_keys.hpp"
#include "client/view/gui/widgets/scrollable_wheel.hpp"

namespace torvix {

class TableColumnLayout;
class TableListHeader;
class TableListModel;
class TableListPainter;

// The content of the table list: Qt paints only the rows in view, each cell through the
// painter; the selection bar follows the selected row given by the panel. Pointer input is
// reported by row, list keys by their command; a wheel notch scrolls a tenth of the view.
class TableListView final : public QTableView {
    Q_OBJECT

public:
    TableListView(const TableListPainter& painter, const TableColumnLayout& layout, TableListModel& model,
                  QWidget* parent = nullptr);

    [[nodiscard]] TableListHeader& header() const { return *header_; }
    [[nodiscard]] TableListModel& list_model() const { return model_; }

    void set_selected_row(std::optional<int> row);
    [[nodiscard]] std::optional<int> selected_row() const { return selected_row_; }

    // The row under a point of the viewport, if any.
    [[nodiscard]] std::optional<int> row_at_point(QPoint viewport_position) const;
    // Brings scroll ranges up to date with the rows and columns now, not at the next layout.
    void update_scroll_ranges() { updateGeometries(); }

signals:
    void row_clicked(int row);
    void row_double_clicked(int row);
    void row_menu_requested(int row, QPoint global_position);
    void key_command_requested(torvix::ListKeyCommand command);
    // The viewport changed size or scrolled: other rows may be in view.
    void view_moved();

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void update_scroll_steps();

    const TableListPainter& painter_;
    TableListModel& model_;
    TableListHeader* header_;
    std::optional<int> selected_row_;
    ScrollableWheel vertical_wheel_;
    ScrollableWheel sideways_wheel_;
};

}  // namespace torvix
