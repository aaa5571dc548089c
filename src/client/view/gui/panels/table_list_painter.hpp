#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QPixmap>
#include <QRect>
#include <array>
#include <optional>

#include "client/view/gui/panels/table_list_columns.hpp"
#include "client/view/gui/panels/table_list_geometry.hpp"

class QPainter;

namespace torvix {

// Draws and measures the table's headings, cells and banner in the theme's fonts and list
// colours. The icons are rendered once, one text line high.
class TableListPainter {
public:
    explicit TableListPainter(qreal device_pixel_ratio = 1);

    [[nodiscard]] const TableListGeometry& geometry() const { return geometry_; }
    [[nodiscard]] const QPixmap& icon(TableIcon icon) const { return icons_.at(static_cast<std::size_t>(icon)); }

    // Width a heading needs: its text in the font it is drawn in (bold while sorted) or its image,
    // plus the padding.
    [[nodiscard]] int heading_width(const TableColumn& column, bool is_sorted) const;
    // Draws one heading into its cell (the area between the lines).
    void paint_heading(QPainter& painter, const QRect& cell, const TableColumn& column,
                       std::optional<bool> sorted_ascending) const;

    // Width a cell needs: its content plus the padding, at most the widest cell.
    [[nodiscard]] int cell_width(const TableCell& cell) const;
    // Draws one cell's background and content into its cell area, of which only the visible
    // part (all of it when not given) is seen: a long text is shaped only as far as that.
    void paint_cell(QPainter& painter, const QRect& area, const TableColumn& column, const TableCell& cell,
                    bool is_selected, std::optional<QRect> visible = std::nullopt) const;

    // The text shown in place of an empty list, centred at the top of the area.
    void paint_banner(QPainter& painter, const QRect& area) const;

    [[nodiscard]] static QColor line_colour();
    [[nodiscard]] static QColor content_background();

private:
    // x of a content's left edge placed by the alignment inside the padded area.
    [[nodiscard]] static int aligned_left(const QRect& area, int padding_left, int padding_right, int content_width,
                                          TextAlign align);
    void paint_text(QPainter& painter, const QRect& area, const QRect& visible, const TableColumn& column,
                    const TableCell& cell, const QColor& foreground, bool is_selected) const;

    QFont normal_font_;
    QFont bold_font_;
    QFont italic_font_;
    QFont banner_font_;
    QFontMetrics normal_metrics_;
    QFontMetrics bold_metrics_;
    QFontMetrics italic_metrics_;
    TableListGeometry geometry_;
    std::array<QPixmap, static_cast<std::size_t>(TableIcon::UNKNOWN_AUTHOR) + 1> icons_;
};

}  // namespace torvix
