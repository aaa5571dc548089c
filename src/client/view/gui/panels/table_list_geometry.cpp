/*
 * Converts between scroll positions and row numbers using one fixed row height, which includes the
 * line under each row. Negative positions get their own handling because integer division rounds
 * toward zero.
 */
#include "client/view/gui/panels/table_list_geometry.hpp"

#include <algorithm>
#include <cmath>

namespace torvix {

std::optional<int> TableListGeometry::row_at(int content_y, int row_count) const {
    if (content_y < 0) return std::nullopt;
    const int row = content_y / row_height();
    return row < row_count ? std::optional(row) : std::nullopt;
}

TableRowRange TableListGeometry::rows_in_view(int top, int height, int row_count) const {
    if (row_count <= 0 || height <= 0) return {};
    const int first = std::max(0, top) / row_height();
    const int last = std::min(row_count - 1, (std::max(0, top) + height - 1) / row_height());
    return {first, last};
}

TableRowRange TableListGeometry::rows_fully_in_view(int top, int height, int row_count) const {
    if (row_count <= 0 || height <= 0) return {};
    top = std::max(0, top);
    // Rounds up to skip a row cut at the top. With rows of 20, a view from 30 over 40 pixels holds
    // only row 2 whole, while rows_in_view gives 1 to 3.
    const int first = (top + row_height() - 1) / row_height();
    // The row's bottom pixel line is at row * row_height + row_height - LINE_WIDTH - 1.
    const int bottom_limit = top + height - (row_height() - LINE_WIDTH);
    // Without the negative case, -5 / 20 would give 0 and count row 0 as whole.
    const int last = bottom_limit < 0 ? -1 : std::min(row_count - 1, bottom_limit / row_height());
    return {first, last};
}

int TableListGeometry::centred_top(int row, int row_count, int height) const {
    if (row_count <= 0) return 0;
    const double visible_rows = static_cast<double>(height) / row_height();
    const double fraction = std::max(0.0, (row - visible_rows / 2 + 0.5) / row_count);
    return static_cast<int>(std::floor(fraction * content_height(row_count)));
}

}  // namespace torvix
