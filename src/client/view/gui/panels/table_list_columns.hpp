#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "client/query/indices.hpp"
#include "client/query/tease_match.hpp"
#include "client/util/sort_keys.hpp"
#include "common/view/gui/geometry.hpp"

namespace torvix {

// The pictures of the table: headings drawn as images and the icons of icon cells.
enum class TableIcon {
    NONE,
    TOTM_HEADING,
    STATUS_HEADING,
    EOS,
    FLASH,
    REGULAR,
    AUDIO,
    TOTM_NOMINEE,
    TOTM_WINNER,
    DELETED_TEASE,
    GONE_AUTHOR,
    UNKNOWN_AUTHOR,
};

// How a column turns a match into a cell.
enum class TableCellKind { INDEX, HITS, HIGHLIGHTED_PROPERTY, COUNT, TYPE, TOTM, TEASE_STATUS, AUTHOR_STATUS, AUTHOR };

// One column of the table list, as it is fixed for the program's life.
struct TableColumn {
    std::string_view name;
    // A text heading, or an image heading when heading_icon is set.
    std::string_view heading;
    TableIcon heading_icon = TableIcon::NONE;
    TextAlign align = TextAlign::LEFT;
    bool shown_by_default = true;
    const ISortKey* sort_key = nullptr;
    bool first_click_ascending = false;
    TableCellKind cell_kind = TableCellKind::COUNT;
    // The property shown (and highlighted) by text and count cells.
    TeaseProperty tease_property = TeaseProperty::TEASE_ID;
};

inline constexpr int TABLE_COLUMN_COUNT = 17;

// The columns in display order.
[[nodiscard]] const std::array<TableColumn, TABLE_COLUMN_COUNT>& table_list_columns();
// The position of the column with that name, if any.
[[nodiscard]] std::optional<int> find_table_column(std::string_view name);

// What one cell shows: a text with its highlighted spans, or an icon. An author without a name
// shows the placeholder text marked as unknown. A text longer than the widest cell can show is
// kept only as far as it can show, with the spans that reach into that part.
struct TableCell {
    std::string text;
    std::vector<Indices> list_of_indices;
    TableIcon icon = TableIcon::NONE;
    bool is_unknown_author = false;
    bool is_cut = false;
};

inline constexpr std::string_view UNKNOWN_AUTHOR_TEXT = "unknown";

// The cell of the column for the match shown at that row (from 0).
[[nodiscard]] TableCell make_table_cell(const TableColumn& column, const TeaseMatch& tease_match, int row);

// The active sort keys after a click on the heading of the column: the opposite direction when
// the column is the one sorted now, else the column's first-click direction. None for a column
// that does not sort.
[[nodiscard]] std::optional<std::vector<OrderedSortKey>> sort_keys_after_heading_click(
    const TableColumn& column, std::span<const OrderedSortKey> list_of_active_sort_keys);

// The direction in which the active sort keys order the column, or none when they do not.
[[nodiscard]] std::optional<bool> sorted_ascending(const TableColumn& column,
                                                   std::span<const OrderedSortKey> list_of_active_sort_keys);

}  // namespace torvix
