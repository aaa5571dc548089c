/*
 * Turns measured runs into positions in two passes: the first adds up the widths to find where the
 * line starts, the second advances x run by run.
 */
#include "common/view/gui/sequence_text_layout.hpp"

namespace torvix {

SequenceTextLayout layout_sequence_text(int origin_x, int origin_y, std::span<const SequenceRun> runs,
                                        TextAlign align, int line_spacing, const Padding& highlight_padding) {
    int total_width = 0;
    for (const SequenceRun& run : runs) total_width += run.width;
    int shift = 0;
    if (align == TextAlign::RIGHT) shift = total_width;
    if (align == TextAlign::CENTER) shift = total_width / 2;
    const int left = origin_x - shift;

    SequenceTextLayout layout;
    layout.runs.reserve(runs.size());
    int x = left;
    for (const SequenceRun& run : runs) {
        PlacedSequenceRun placed{run.text, run.matched, x, origin_y, std::nullopt};
        if (run.matched) {
            // The far edges name the last pixel covered, hence the - 1: a run at x 10 of width 20
            // without padding ends at 29, while layout.bounds ends one past the line.
            placed.highlight = Bounds(x - highlight_padding.left, origin_y - highlight_padding.top,
                                      x + run.width - 1 + highlight_padding.right,
                                      origin_y + line_spacing - 1 + highlight_padding.bottom);
        }
        layout.runs.push_back(placed);
        x += run.width;
    }
    // With no runs, x is still equal to left and the width is zero.
    layout.bounds = Bounds(left, origin_y, x, origin_y + line_spacing);
    return layout;
}

}  // namespace torvix
