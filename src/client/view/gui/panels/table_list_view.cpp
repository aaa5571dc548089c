/*
 * Shows the matches as a table and turns pointer, wheel and key input into signals. The delegate
 * paints each cell through the shared painter and reads the selected row from the view at paint
 * time, so a change of selection needs no more than a repaint. Clicks and list keys go out as
 * signals and change nothing here, whereas the wheel and plain Left and Right move the scroll bars
 * directly. Vertical scrolling and viewport resizes both end in view_moved.
 */
#include "client/view/gui/panels/table_list_view.hpp"

#include <QAbstractItemDelegate>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

#include "client/view/gui/panels/table_column_layout.hpp"
#include "client/view/gui/panels/table_list_header.hpp"
#include "client/view/gui/panels/table_list_model.hpp"
#include "client/view/gui/panels/table_list_painter.hpp"
#include "client/view/gui/theme.hpp"
#include "client/view/gui/theme_styles.hpp"

namespace torvix {

namespace {

// Paints a cell with the line before it (all but the first shown column) and the line under it
// (all but the last row); the selected row's cells take the selection colours.
class TableListDelegate final : public QAbstractItemDelegate {
public:
    // The view becomes the parent because setItemDelegate() takes no ownership; as a child, the
    // delegate is deleted with the view.
    TableListDelegate(const TableListPainter& painter, const TableColumnLayout& layout, TableListView& view)
        : QAbstractItemDelegate(&view), painter_(painter), layout_(layout), view_(view) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const TableListModel& model = view_.list_model();
        const int row = index.row();
        const int column = index.column();
        // The painter is given model.cell() for this row, so a row past the end of the list must
        // stop here.
        if (row >= model.row_count()) return;
        const int line = TableListGeometry::LINE_WIDTH;
        const int cell_height = painter_.geometry().row_height() - line;
        const bool is_last_row = row == model.row_count() - 1;
        QRect rect = option.rect;
        if (column != layout_.first_visible_column()) {
            // In the last row the vertical line ends with the content, since no horizontal line
            // follows below it.
            painter->fillRect(QRect(rect.left(), rect.top(), line, is_last_row ? cell_height : rect.height()),
                              TableListPainter::line_colour());
            rect.setLeft(rect.left() + line);
        }
        if (!is_last_row) {
            painter->fillRect(QRect(rect.left(), rect.top() + cell_height, rect.width(), line),
                              TableListPainter::line_colour());
        }
        const QRect area(rect.left(), rect.top(), rect.width(), cell_height);
        painter->save();
        painter->setClipRect(area);
        // An empty selection compares unequal to every row, so nothing is highlighted then. The
        // last argument is the part of the cell inside the viewport, which is smaller than the
        // area when the cell is partly scrolled out.
        painter_.paint_cell(*painter, area, table_list_columns()[column], model.cell(row, column),
                            view_.selected_row() == row, area.intersected(view_.viewport()->rect()));
        painter->restore();
    }

    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
        return {layout_.span(index.column()), painter_.geometry().row_height()};
    }

private:
    const TableListPainter& painter_;
    const TableColumnLayout& layout_;
    const TableListView& view_;
};

}  // namespace

// The painter, layout and model are kept by reference, here or in the delegate, and must outlive
// the view.
TableListView::TableListView(const TableListPainter& painter, const TableColumnLayout& layout, TableListModel& model,
                             QWidget* parent)
    : QTableView(parent), painter_(painter), model_(model), header_(new TableListHeader(painter, layout, this)) {
    setObjectName("table_list_view");
    setHorizontalHeader(header_);
    setModel(&model_);
    setItemDelegate(new TableListDelegate(painter, layout, *this));
    setShowGrid(false);
    setCornerButtonEnabled(false);
    // Qt's own selection stays off, because the highlight comes from selected_row_.
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Takes the focus by click and Tab; Tab then leaves the table instead of walking its cells.
    setFocusPolicy(Qt::StrongFocus);
    setTabKeyNavigation(false);
    // Qt's current cell never scrolls the view: the shared selection does.
    setAutoScroll(false);
    setFrameShape(QFrame::NoFrame);
    setWordWrap(false);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    QHeaderView* rows = verticalHeader();
    rows->hide();
    // Without a minimum from the style, the sections can take the painter's row height.
    // row_at_point() asks the geometry rather than Qt, so both must agree on that height.
    rows->setMinimumSectionSize(0);
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(painter.geometry().row_height());

    // The content canvas shows its own colour where there are no rows.
    apply_canvas_style(*this, Style::Generic::TABLE_CANVAS);

    // The horizontal bar is left out, since sideways scrolling brings no other rows into view.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &TableListView::view_moved);
}

// Changes the highlight only: it neither scrolls nor emits a signal. The whole viewport is
// repainted, which covers both the old row and the new one.
void TableListView::set_selected_row(std::optional<int> row) {
    if (row == selected_row_) return;
    selected_row_ = row;
    viewport()->update();
}

std::optional<int> TableListView::row_at_point(QPoint viewport_position) const {
    // The bar counts in pixels because of ScrollPerPixel, so its value is the content y of the
    // viewport's top: a point at 30 with the bar at 100 is content y 130.
    return painter_.geometry().row_at(viewport_position.y() + verticalScrollBar()->value(), model_.row_count());
}

void TableListView::paintEvent(QPaintEvent* event) {
    // Qt paints first, so the banner lies on top of the empty canvas.
    QTableView::paintEvent(event);
    if (model_.row_count() > 0) return;
    QPainter painter(viewport());
    painter_.paint_banner(painter, viewport()->rect());
}

// Accepted even when there is nothing to scroll, so the wheel doesn't go on to a parent widget.
void TableListView::wheelEvent(QWheelEvent* event) {
    event->accept();
    const QPoint angle = event->angleDelta();
    // Some platforms turn Shift with the wheel into a sideways delta themselves.
    const bool sideways = (event->modifiers() & Qt::ShiftModifier) || angle.y() == 0;
    // The vertical delta wins when both are present. Shift with (0, 120) and a delta already
    // turned to (120, 0) both scroll sideways by 120.
    const int delta = angle.y() != 0 ? angle.y() : angle.x();
    if (delta == 0) return;
    const bool control = event->modifiers().testFlag(Qt::ControlModifier);
    QScrollBar* bar = sideways ? horizontalScrollBar() : verticalScrollBar();
    const int unit = scroll_unit_pixels(sideways ? viewport()->width() : viewport()->height());
    bar->setValue(bar->value() + (sideways ? sideways_wheel_ : vertical_wheel_).pixels(delta, control, unit));
}

// List commands are tried first, so Left and Right scroll only if list_key_command() has not
// claimed them.
void TableListView::keyPressEvent(QKeyEvent* event) {
    if (const std::optional<ListKeyCommand> command = list_key_command(*event)) {
        event->accept();
        emit key_command_requested(*command);
        return;
    }
    // Arrow keys can carry the keypad modifier, so it is disregarded; Ctrl+Left is not plain and
    // goes on to the parent.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)) {
        event->accept();
        QScrollBar* bar = horizontalScrollBar();
        const int unit = scroll_unit_pixels(viewport()->width());
        bar->setValue(bar->value() + (event->key() == Qt::Key_Left ? -unit : unit));
        return;
    }
    // Not Qt's own cell walking and typing search: other keys belong to the window.
    event->ignore();
}

// A press below the last row is accepted but emits nothing, so the selection stays as it is.
void TableListView::mousePressEvent(QMouseEvent* event) {
    event->accept();
    const std::optional<int> row = row_at_point(event->position().toPoint());
    if (!row) return;
    if (event->button() == Qt::LeftButton) {
        emit row_clicked(*row);
    } else if (event->button() == Qt::RightButton || event->button() == Qt::MiddleButton) {
        emit row_menu_requested(*row, event->globalPosition().toPoint());
    }
}

// Qt delivers the first press of a double click as an ordinary press, so row_clicked has already
// gone out for it.
void TableListView::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton) return;
    if (const std::optional<int> row = row_at_point(event->position().toPoint())) emit row_double_clicked(*row);
}

// The selection belongs to the shared value, not to Qt's item selection or drag handling.
void TableListView::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
}
void TableListView::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}

bool TableListView::viewportEvent(QEvent* event) {
    // The base class handles the new size first, so listeners to view_moved see the resized view.
    const bool handled = QTableView::viewportEvent(event);
    if (event->type() == QEvent::Resize) {
        update_scroll_steps();
        emit view_moved();
    }
    return handled;
}

// The steps are a share of the viewport's size, so they must be set again after each resize.
void TableListView::update_scroll_steps() {
    verticalScrollBar()->setSingleStep(scroll_unit_pixels(viewport()->height()));
    horizontalScrollBar()->setSingleStep(scroll_unit_pixels(viewport()->width()));
}

}  // namespace torvix
