#pragma once

#include <optional>

namespace torvix {

// Where the cards of the card list lie: each card is 140 high with a padding of 4 around it, so
// one card takes a row of 148 and card i starts at content y i × 148 + 4.
struct TeaseCardGeometry {
    static constexpr int HEIGHT = 140;
    static constexpr int PADDING = 4;
    static constexpr int ROW_HEIGHT = HEIGHT + 2 * PADDING;
    static constexpr int THUMBNAIL_SIZE = 128;
};

// A range of card indices, both ends included; empty as top 0, bottom −1.
struct CardRange {
    int top = 0;
    int bottom = -1;

    [[nodiscard]] bool empty() const { return bottom < top; }
    [[nodiscard]] bool contains(int index) const { return top <= index && index <= bottom; }
    [[nodiscard]] int size() const { return empty() ? 0 : bottom - top + 1; }

    friend bool operator==(const CardRange&, const CardRange&) = default;
};

// The card under a content y: the gaps above and below a card belong to it, so y 0 to 151 is
// card 0. None below the last card.
[[nodiscard]] std::optional<int> card_index_at(int content_y, int card_count);

// The rows at least partly in view, given the content y of the view's first and last pixel row,
// the bottom capped at the last card.
[[nodiscard]] CardRange card_rows_in_view(int view_top_y, int view_bottom_y, int card_count);

// The rows whose whole card is in view (not capped: only used to ask whether one index is).
[[nodiscard]] CardRange card_rows_fully_in_view(int view_top_y, int view_bottom_y);

// The fraction of the scrollable height at which the view's top puts the card in the middle of
// a view `view_height` high.
[[nodiscard]] double centring_scroll_fraction(int index, int view_height, int card_count);

// How many pixels of a rating bar `bar_width` wide are filled for a rating out of five.
[[nodiscard]] int rating_bar_split(int bar_width, double rating);

}  // namespace torvix
