#pragma once

#include <array>
#include <optional>

#include "client/view/gui/panels/table_list_columns.hpp"

namespace torvix {

// The changing state of the table's columns: which are shown and how wide each is. Widths start
// from the headings with every new list and grow as wider contents come into view.
class TableColumnLayout {
public:
    // The line drawn between two shown columns, in the headings and the content.
    static constexpr int LINE_WIDTH = 2;

    [[nodiscard]] bool is_visible(int column) const;
    [[nodiscard]] bool has_user_choice(int column) const { return states_.at(column).user_visible.has_value(); }
    // The user's choice from the column chooser; a hidden column forgets its widths.
    void set_visible(int column, bool visible);
    // Every column the user chose for goes back to its default visibility.
    void reset_to_default();
    // The chooser was opened: columns without a choice take their default as the choice.
    void take_default_choices();

    // A new list: the shown columns start again from nothing.
    void clear_widths();
    // The heading's width (text or image plus padding); the column is never narrower.
    void set_heading_width(int column, int width);
    // A drawn cell needed this width (content plus padding).
    void record_content_width(int column, int width);
    // Some shown column's widest content has grown past its width.
    [[nodiscard]] bool needs_fit() const;
    // Every shown column becomes as wide as the larger of its heading and its widest content.
    void fit();

    [[nodiscard]] int width(int column) const { return states_.at(column).width; }
    [[nodiscard]] int widest_content(int column) const { return states_.at(column).widest_content; }
    [[nodiscard]] std::optional<int> first_visible_column() const;
    // The width a column takes in the content: its width, plus the line before it unless it is
    // the first shown column. Zero for a hidden column.
    [[nodiscard]] int span(int column) const;
    // The sum of the shown columns' widths and the lines between them.
    [[nodiscard]] int content_width() const;
    // The shown column whose span holds the content x, if any.
    [[nodiscard]] std::optional<int> column_at(int content_x) const;

private:
    struct ColumnState {
        int heading_width = 0;
        int width = 0;
        int widest_content = 0;
        std::optional<bool> user_visible;
    };

    std::array<ColumnState, TABLE_COLUMN_COUNT> states_{};
};

}  // namespace torvix
