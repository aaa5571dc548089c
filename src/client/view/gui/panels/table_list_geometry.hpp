#pragma once

#include <optional>

namespace torvix {

// Rows a range covers, both ends included; empty when last < first.
struct TableRowRange {
    int first = 0;
    int last = -1;

    [[nodiscard]] bool empty() const { return last < first; }
    [[nodiscard]] bool contains(int row) const { return row >= first && row <= last; }
    friend bool operator==(const TableRowRange&, const TableRowRange&) = default;
};

// The pixel geometry of the table list, derived from the height of one line of text.
class TableListGeometry {
public:
    static constexpr int CELL_PADDING_LEFT = 5;
    static constexpr int CELL_PADDING_TOP = 1;
    static constexpr int CELL_PADDING_RIGHT = 5;
    static constexpr int CELL_PADDING_BOTTOM = 1;
    static constexpr int HEADING_PADDING_LEFT = 5;
    static constexpr int HEADING_PADDING_TOP = 2;
    static constexpr int HEADING_PADDING_RIGHT = 5;
    static constexpr int HEADING_PADDING_BOTTOM = 2;
    static constexpr int LINE_WIDTH = 2;
    static constexpr int BANNER_OFFSET = 4;
    // No cell is wider, padding included: a text that would be is cut there, so that one
    // enormous title cannot push the other columns millions of pixels away.
    static constexpr int MAX_CELL_WIDTH = 4096;

    explicit TableListGeometry(int text_height) : text_height_(text_height) {}

    [[nodiscard]] int text_height() const { return text_height_; }
    // A row holds its cell and the line under it.
    [[nodiscard]] int row_height() const { return text_height_ + CELL_PADDING_TOP + CELL_PADDING_BOTTOM + LINE_WIDTH; }
    [[nodiscard]] int heading_height() const {
        return text_height_ + HEADING_PADDING_TOP + HEADING_PADDING_BOTTOM + LINE_WIDTH;
    }
    // Rows end without a line after the last one.
    [[nodiscard]] int content_height(int row_count) const {
        return row_count > 0 ? row_count * row_height() - LINE_WIDTH : 0;
    }

    // The row under a content y, if there is one.
    [[nodiscard]] std::optional<int> row_at(int content_y, int row_count) const;
    // Every row at least partly in a view from top over height pixels.
    [[nodiscard]] TableRowRange rows_in_view(int top, int height, int row_count) const;
    // Rows whose top and bottom (without the line) are both in the view.
    [[nodiscard]] TableRowRange rows_fully_in_view(int top, int height, int row_count) const;
    // The top of the view that puts the row in the middle of a view of that height.
    [[nodiscard]] int centred_top(int row, int row_count, int height) const;

private:
    int text_height_;
};

}  // namespace torvix
