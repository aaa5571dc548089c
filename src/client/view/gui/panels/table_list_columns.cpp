/*
 * Defines the table's fixed columns and turns a match into what each column shows. The column
 * array is built once on first use, and a column's position in it is its index everywhere.
 * make_table_cell picks the content by the column's cell kind: an icon chosen from a status or
 * type, a formatted number, or a property text with its highlighted spans. The heading functions
 * work from the same column data: sorted_ascending finds the current direction, and
 * sort_keys_after_heading_click builds the next sort from it.
 */
#include "client/view/gui/panels/table_list_columns.hpp"

#include <algorithm>

#include "client/database/tease_property.hpp"
#include "client/query/match_indices.hpp"
#include "client/view/gui/panels/table_list_geometry.hpp"
#include "client/view/gui/util/visible_text.hpp"
#include "common/util/number_text.hpp"

namespace torvix {

namespace {

using enum TableCellKind;
using enum TextAlign;

// The column keeps the address of the sort key, so the key must outlive the table. That address is
// also the key's identity when the active sort is looked up. A first click sorts descending unless
// the caller says otherwise.
constexpr TableColumn text_column(std::string_view name, std::string_view heading, TextAlign align,
                                  const ISortKey& sort_key, TableCellKind cell_kind, TeaseProperty tease_property,
                                  bool shown_by_default = true, bool first_click_ascending = false) {
    return TableColumn{.name = name,
                       .heading = heading,
                       .heading_icon = TableIcon::NONE,
                       .align = align,
                       .shown_by_default = shown_by_default,
                       .sort_key = &sort_key,
                       .first_click_ascending = first_click_ascending,
                       .cell_kind = cell_kind,
                       .tease_property = tease_property};
}

// The property stays at its default because icon cells read the tease directly. The heading text
// stays empty, as the picture takes its place.
constexpr TableColumn icon_column(std::string_view name, TableIcon heading_icon, const ISortKey& sort_key,
                                  TableCellKind cell_kind) {
    return TableColumn{.name = name,
                       .heading = {},
                       .heading_icon = heading_icon,
                       .align = CENTER,
                       .shown_by_default = true,
                       .sort_key = &sort_key,
                       .first_click_ascending = false,
                       .cell_kind = cell_kind};
}

std::array<TableColumn, TABLE_COLUMN_COUNT> make_columns() {
    using P = TeaseProperty;
    // The order here is the display order, so moving an entry changes every index after it.
    // TABLE_COLUMN_COUNT must match the number of entries: with fewer, the rest would be default
    // columns without a name. The property given to Hits and Type is not read when their cells are
    // made.
    return {{
        TableColumn{.name = "Index", .heading = "Idx", .align = RIGHT, .sort_key = nullptr, .cell_kind = INDEX},
        text_column("Hits", "Hits", RIGHT, MATCH_COUNT_SORT_KEY, HITS, P::TEASE_ID),
        text_column("TeaseId", "TID", RIGHT, TEASE_ID_SORT_KEY, HIGHLIGHTED_PROPERTY, P::TEASE_ID, false),
        text_column("Date", "Date", CENTER, DATE_SORT_KEY, HIGHLIGHTED_PROPERTY, P::DATE),
        text_column("Rating", "Rating", CENTER, RATING_SORT_KEY, HIGHLIGHTED_PROPERTY, P::RATING),
        text_column("Type", "Type", CENTER, TYPE_SORT_KEY, TYPE, P::TEASE_TYPE),
        icon_column("TOTM", TableIcon::TOTM_HEADING, TOTM_SORT_KEY, TOTM),
        icon_column("Tease Status", TableIcon::STATUS_HEADING, TEASE_STATUS_SORT_KEY, TEASE_STATUS),
        text_column("Title", "Title", LEFT, TITLE_SORT_KEY, HIGHLIGHTED_PROPERTY, P::TITLE, true, true),
        icon_column("Author Status", TableIcon::STATUS_HEADING, AUTHOR_STATUS_SORT_KEY, AUTHOR_STATUS),
        text_column("Author", "Author", LEFT, AUTHOR_NAME_SORT_KEY, AUTHOR, P::AUTHOR_NAME, true, true),
        text_column("AuthorId", "AID", RIGHT, AUTHOR_ID_SORT_KEY, HIGHLIGHTED_PROPERTY, P::AUTHOR_ID, false),
        text_column("Words", "Words", RIGHT, WORDS_SORT_KEY, COUNT, P::WORD_COUNT),
        text_column("Images", "Img", RIGHT, IMAGES_SORT_KEY, COUNT, P::COUNT_OF_IMAGES),
        text_column("Unique Images", "UImg", RIGHT, UNIQUE_IMAGES_SORT_KEY, COUNT, P::COUNT_OF_UNIQUE_IMAGES),
        text_column("Audio", "Aud", RIGHT, AUDIO_SORT_KEY, COUNT, P::COUNT_OF_AUDIO),
        text_column("Unique Audio", "UAud", RIGHT, UNIQUE_AUDIO_SORT_KEY, COUNT, P::COUNT_OF_UNIQUE_AUDIO),
    }};
}

// REGULAR leaves the switch and shares the final return, so a value without a case of its own also
// gets the regular icon.
TableIcon type_icon(TeaseType tease_type) {
    switch (tease_type) {
        case TeaseType::EOS:
            return TableIcon::EOS;
        case TeaseType::NYX:
            return TableIcon::FLASH;
        case TeaseType::AUDIO:
            return TableIcon::AUDIO;
        case TeaseType::REGULAR:
            break;
    }
    return TableIcon::REGULAR;
}

TableIcon totm_icon(TotmStatus status) {
    switch (status) {
        case TotmStatus::WINNER:
            return TableIcon::TOTM_WINNER;
        case TotmStatus::NOMINEE:
            return TableIcon::TOTM_NOMINEE;
        case TotmStatus::NONE:
            break;
    }
    return TableIcon::NONE;
}

// An active author gets no icon, so only the exceptional states stand out in the column.
TableIcon author_status_icon(AuthorStatus status) {
    switch (status) {
        case AuthorStatus::GONE:
            return TableIcon::GONE_AUTHOR;
        case AuthorStatus::UNKNOWN:
            return TableIcon::UNKNOWN_AUTHOR;
        case AuthorStatus::ACTIVE:
            break;
    }
    return TableIcon::NONE;
}

TableCell text_cell(std::string text) {
    TableCell cell;
    cell.text = std::move(text);
    return cell;
}

TableCell icon_cell(TableIcon icon) {
    TableCell cell;
    cell.icon = icon;
    return cell;
}

TableCell highlighted_cell(TeaseProperty tease_property, const TeaseMatch& tease_match) {
    const TeasePropertyValue value = get_value_of_tease_property(tease_property, tease_match.tease());
    // The spans refer to the full text, so they are fetched before any cut and reduced to the kept
    // part afterwards.
    std::vector<Indices> spans = get_list_of_metadata_indices(tease_property, tease_match.list_of_field_matches());
    const auto* text = std::get_if<std::string_view>(&value);
    // A value that is not text, such as a number or a date, is formatted here and never cut.
    if (text == nullptr) {
        TableCell cell = text_cell(get_text_of_tease_property(value));
        cell.list_of_indices = std::move(spans);
        return cell;
    }
    // Cut before copying: a cell never shows more than its widest text.
    const VisibleText shown = visible_start(*text, TableListGeometry::MAX_CELL_WIDTH);
    TableCell cell = text_cell(std::string(shown.text));
    cell.is_cut = shown.is_cut;
    // The limit is a count of code points, not bytes: a kept start of 10 two-byte characters is 20
    // bytes long but limits the spans to 10.
    cell.list_of_indices = shown.is_cut ? spans_within(spans, shown.code_point_count) : std::move(spans);
    return cell;
}

}  // namespace

const std::array<TableColumn, TABLE_COLUMN_COUNT>& table_list_columns() {
    static const std::array<TableColumn, TABLE_COLUMN_COUNT> columns = make_columns();
    return columns;
}

// Matches the internal name exactly, not the heading: "TeaseId" is found, "TID" is not.
std::optional<int> find_table_column(std::string_view name) {
    const auto& columns = table_list_columns();
    const auto found = std::ranges::find(columns, name, &TableColumn::name);
    if (found == columns.end()) return std::nullopt;
    return static_cast<int>(found - columns.begin());
}

TableCell make_table_cell(const TableColumn& column, const TeaseMatch& tease_match, int row) {
    const Tease& tease = tease_match.tease();
    switch (column.cell_kind) {
        case INDEX:
            // A match without an index of its own is numbered by its place in the list, counted
            // from 1, so row 0 shows 1.
            return text_cell(std::to_string(tease_match.index_of_match().value_or(row + 1)));
        case HITS:
            return text_cell(with_thousands_commas(std::int64_t{tease_match.get_match_count()}));
        case HIGHLIGHTED_PROPERTY:
            return highlighted_cell(column.tease_property, tease_match);
        case COUNT: {
            const TeasePropertyValue value = get_value_of_tease_property(column.tease_property, tease);
            // std::get throws when the property holds another type, so a COUNT column must name a
            // property stored as a 64-bit integer.
            return text_cell(with_thousands_commas(std::get<std::int64_t>(value)));
        }
        case TYPE:
            return icon_cell(type_icon(tease.tease_type()));
        case TOTM:
            return icon_cell(totm_icon(tease.totm_status()));
        case TEASE_STATUS:
            return icon_cell(tease.is_deleted() ? TableIcon::DELETED_TEASE : TableIcon::NONE);
        case AUTHOR_STATUS:
            return icon_cell(author_status_icon(tease.author().status()));
        case AUTHOR:
            // Handled before the highlighting, since an empty name has no text to mark. The flag
            // tells the placeholder apart from an author whose name really is "unknown".
            if (tease.author().name().empty()) {
                TableCell cell = text_cell(std::string(UNKNOWN_AUTHOR_TEXT));
                cell.is_unknown_author = true;
                return cell;
            }
            return highlighted_cell(TeaseProperty::AUTHOR_NAME, tease_match);
    }
    return {};
}

std::optional<bool> sorted_ascending(const TableColumn& column,
                                     std::span<const OrderedSortKey> list_of_active_sort_keys) {
    if (column.sort_key == nullptr) return std::nullopt;
    for (const OrderedSortKey& key : list_of_active_sort_keys) {
        // Keys are compared by address, so an equal copy of a sort key would not count as this
        // column's. The column need not be the first key in the list to be reported as sorted.
        if (&key.original_sort_key() == column.sort_key) return key.is_ascending();
    }
    return std::nullopt;
}

std::optional<std::vector<OrderedSortKey>> sort_keys_after_heading_click(
    const TableColumn& column, std::span<const OrderedSortKey> list_of_active_sort_keys) {
    if (column.sort_key == nullptr) return std::nullopt;
    const std::optional<bool> current = sorted_ascending(column, list_of_active_sort_keys);
    // The optional is tested for presence, so a column sorted descending counts as sorted and
    // turns ascending. Title, not sorted yet, goes ascending, then descending, then ascending
    // again; Hits starts descending.
    const bool ascending = current ? !*current : column.first_click_ascending;
    // The new list holds this key alone, so a click drops any other active keys.
    return std::vector<OrderedSortKey>{OrderedSortKey(*column.sort_key, ascending)};
}

}  // namespace torvix
