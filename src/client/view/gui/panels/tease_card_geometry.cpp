/*
 * Converts between content pixels and card indices for the card list, and works out the scroll
 * position that centres a card and the filled part of a rating bar. The functions keep no state.
 */
#include "client/view/gui/panels/tease_card_geometry.hpp"

#include <algorithm>
#include <cmath>

namespace torvix {

namespace {

// Division rounding towards minus infinity: a view above the content has no rows.
int floor_div(int value, int divisor) {
    // For −1 and 148 this gives −((1 + 147) / 148) = −1, where plain division would give 0.
    return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor);
}

}  // namespace

std::optional<int> card_index_at(int content_y, int card_count) {
    if (content_y < 0) return std::nullopt;
    // With the upper padding taken off, y 151 gives 147 / 148 = 0 and y 152 gives card 1.
    const int y = content_y >= TeaseCardGeometry::PADDING ? content_y - TeaseCardGeometry::PADDING : content_y;
    const int index = y / TeaseCardGeometry::ROW_HEIGHT;
    if (index >= card_count) return std::nullopt;
    return index;
}

CardRange card_rows_in_view(int view_top_y, int view_bottom_y, int card_count) {
    const int top = std::max(floor_div(view_top_y, TeaseCardGeometry::ROW_HEIGHT), 0);
    // Without cards the cap is −1, so the range comes out empty.
    const int bottom = std::min(floor_div(view_bottom_y, TeaseCardGeometry::ROW_HEIGHT), card_count - 1);
    if (bottom < top) return {};
    return {top, bottom};
}

CardRange card_rows_fully_in_view(int view_top_y, int view_bottom_y) {
    return {floor_div(view_top_y + TeaseCardGeometry::HEIGHT, TeaseCardGeometry::ROW_HEIGHT),
            floor_div(view_bottom_y - TeaseCardGeometry::HEIGHT, TeaseCardGeometry::ROW_HEIGHT)};
}

double centring_scroll_fraction(int index, int view_height, int card_count) {
    if (card_count <= 0) return 0.0;
    const double cards_per_view = static_cast<double>(view_height) / TeaseCardGeometry::ROW_HEIGHT;
    // Card 10 of 100 in a view 592 high: (10 − 4 / 2 + 0.5) / 100 = 0.085.
    return std::max(0.0, (index - cards_per_view / 2 + 0.5) / card_count);
}

int rating_bar_split(int bar_width, double rating) {
    // Ratings outside 0 to 5 (or not a number) would cut the bar outside its image.
    const double clamped = std::isnan(rating) ? 0.0 : std::clamp(rating, 0.0, 5.0);
    // A bar 75 wide at 3.5 fills 52 pixels.
    return std::clamp(static_cast<int>(std::floor(bar_width * clamped / 5.0)), 0, std::max(bar_width, 0));
}

}  // namespace torvix
