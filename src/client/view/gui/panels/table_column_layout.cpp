/*
 * Keeps the visibility and widths of the table's columns, indexed by display position. A new list
 * clears the widths and then sets them from the headings, in that order, because a heading can
 * only raise a width. Drawn cells record what they need without moving anything; needs_fit reports
 * when a shown column has become too narrow, and fit applies the recorded widths. Hidden columns
 * take no part in fitting, spans or hit tests.
 */
#include "client/view/gui/panels/table_column_layout.hpp"

#include <algorithm>

namespace torvix {

bool TableColumnLayout::is_visible(int column) const {
    return states_.at(column).user_visible.value_or(table_list_columns().at(column).shown_by_default);
}

void TableColumnLayout::set_visible(int column, bool visible) {
    states_.at(column).user_visible = visible;
    // Goes over every hidden column, not just the one changed. A column shown again has width 0
    // until its heading is set or fit runs.
    for (int other = 0; other < TABLE_COLUMN_COUNT; ++other) {
        if (is_visible(other)) continue;
        states_[other].width = 0;
        states_[other].widest_content = 0;
    }
}

void TableColumnLayout::reset_to_default() {
    const auto& columns = table_list_columns();
    for (int column = 0; column < TABLE_COLUMN_COUNT; ++column) {
        ColumnState& state = states_[column];
        if (!state.user_visible) continue;
        state.user_visible = columns[column].shown_by_default;
        if (!state.user_visible) state.width = state.widest_content = 0;
    }
}

void TableColumnLayout::take_default_choices() {
    const auto& columns = table_list_columns();
    for (int column = 0; column < TABLE_COLUMN_COUNT; ++column) {
        // Tests whether a choice is stored, not its value, so a column the user hid stays hidden.
        if (!states_[column].user_visible) states_[column].user_visible = columns[column].shown_by_default;
    }
}

void TableColumnLayout::clear_widths() {
    for (int column = 0; column < TABLE_COLUMN_COUNT; ++column) {
        if (is_visible(column)) states_[column].width = states_[column].widest_content = 0;
    }
}

void TableColumnLayout::set_heading_width(int column, int width) {
    ColumnState& state = states_.at(column);
    state.heading_width = width;
    state.width = std::max(state.width, width);
}

void TableColumnLayout::record_content_width(int column, int width) {
    ColumnState& state = states_.at(column);
    state.widest_content = std::max(state.widest_content, width);
}

bool TableColumnLayout::needs_fit() const {
    for (int column = 0; column < TABLE_COLUMN_COUNT; ++column) {
        if (is_visible(column) && states_[column].widest_content > states_[column].width) return true;
    }
    return false;
}

void TableColumnLayout::fit() {
    for (int column = 0; column < TABLE_COLUMN_COUNT; ++column) {
        if (!is_visible(column)) continue;
        ColumnState& state = states_[column];
        // A heading of 40 with contents of 65 gives 65. After this needs_fit stays false until a
        // wider cell is recorded.
        state.width = std::max(state.heading_width, state.widest_content);
    }
}

std::optional<int> TableColumnLayout::first_visible_column() const {
    for (int column = 0; column < TABLE_COLUMN_COUNT; ++column) {
        if (is_visible(column)) return column;
    }
    return std::nullopt;
}

int TableColumnLayout::span(int column) const {
    if (!is_visible(column)) return 0;
    return states_.at(column).width + (column == first_visible_column() ? 0 : LINE_WIDTH);
}

int TableColumnLayout::content_width() const {
    int total = 0;
    for (int column = 0; column < TABLE_COLUMN_COUNT; ++column) total += span(column);
    return total;
}

std::optional<int> TableColumnLayout::column_at(int content_x) const {
    if (content_x < 0) return std::nullopt;
    // Each shown column owns its width and the line after it.
    int left = 0;
    for (int column = 0; column < TABLE_COLUMN_COUNT; ++column) {
        if (!is_visible(column)) continue;
        // Widths 30 and 50 give x 0 to 31 to the first column, 32 to 83 to the second, and none
        // from 84.
        const int right = left + states_[column].width + LINE_WIDTH;
        if (content_x < right) return column;
        left = right;
    }
    return std::nullopt;
}

}  // namespace torvix
