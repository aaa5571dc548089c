/*
 * Draws the table's heading strip itself and turns mouse presses into signals, with Qt's own
 * clicking, moving and highlighting of sections switched off. Painting takes section positions and
 * widths from QHeaderView, visibility and content width from the column layout, and the look of
 * each heading from the list painter. Layout and painter are held by reference, so they must stay
 * valid for as long as the strip can paint.
 */
#include "client/view/gui/panels/table_list_header.hpp"

#include <QMouseEvent>
#include <QPainter>

#include "client/view/gui/panels/table_column_layout.hpp"
#include "client/view/gui/panels/table_list_painter.hpp"
#include "client/view/gui/theme.hpp"
#include "client/view/gui/theme_colours.hpp"
#include "client/view/gui/theme_styles.hpp"

namespace torvix {

TableListHeader::TableListHeader(const TableListPainter& painter, const TableColumnLayout& layout, QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent), painter_(painter), layout_(layout) {
    setObjectName("table_list_header");
    setSectionResizeMode(QHeaderView::Fixed);
    // Without this, the style's own minimum would widen a section that is resized to less than it.
    setMinimumSectionSize(0);
    setStretchLastSection(false);
    setHighlightSections(false);
    setSectionsClickable(false);
    setSectionsMovable(false);
    setFixedHeight(painter.geometry().heading_height());
    apply_canvas_style(*this, Style::Generic::SORTABLE_HEADER_CANVAS);
}

void TableListHeader::set_active_sort_keys(std::vector<OrderedSortKey> list_of_active_sort_keys) {
    list_of_active_sort_keys_ = std::move(list_of_active_sort_keys);
    viewport()->update();
}

void TableListHeader::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    const QRect area = viewport()->rect();
    const int line = TableListGeometry::LINE_WIDTH;
    const int cell_height = area.height() - line;
    painter.fillRect(area, to_qcolor(BaseColour::PANEL_BACK));
    // The headings' background and the line under them reach across the content only.
    const QRect content(-offset(), 0, layout_.content_width(), area.height());
    painter.fillRect(QRect(content.left(), 0, content.width(), cell_height), to_qcolor(Colour::ListPanel::HEADER_BACK));
    const auto& columns = table_list_columns();
    const std::optional<int> first = layout_.first_visible_column();
    for (int column = 0; column < TABLE_COLUMN_COUNT; ++column) {
        if (isSectionHidden(column) || !layout_.is_visible(column)) continue;
        int left = sectionViewportPosition(column);
        int width = sectionSize(column);
        // A section's width includes the line before it, except in the first visible column, which
        // has none. With a line of 1, a section at 100 of width 80 leaves a cell at 101 of width
        // 79.
        if (column != first) {
            painter.fillRect(QRect(left, 0, line, cell_height), TableListPainter::line_colour());
            left += line;
            width -= line;
        }
        const QRect cell(left, 0, width, cell_height);
        if (!cell.intersects(area)) continue;
        // Keeps this heading's clip, font and pen from reaching the next column and the bottom
        // line, which is drawn last.
        painter.save();
        painter.setClipRect(cell);
        painter_.paint_heading(painter, cell, columns[column],
                               sorted_ascending(columns[column], list_of_active_sort_keys_));
        painter.restore();
    }
    painter.fillRect(QRect(content.left(), cell_height, content.width(), line), TableListPainter::line_colour());
}

void TableListHeader::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // Adding the scroll offset makes the position independent of scrolling: a press at 30 with
        // the content scrolled by 200 reports 230.
        emit heading_clicked(static_cast<int>(event->position().x()) + offset());
    } else if (event->button() == Qt::RightButton || event->button() == Qt::MiddleButton) {
        emit heading_menu_requested(event->globalPosition().toPoint());
    }
    event->accept();
}

// Each press of a quick double click sorts again, as two single clicks would.
void TableListHeader::mouseDoubleClickEvent(QMouseEvent* event) {
    mousePressEvent(event);
}

// Sections are neither moved nor resized by the pointer.
void TableListHeader::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
}
void TableListHeader::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}

}  // namespace torvix
