#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "common/view/gui/geometry.hpp"

namespace torvix {

// One run of a text split around its matches, with its measured width.
struct SequenceRun {
    std::string_view text;
    bool matched = false;
    int width = 0;
};

// A run placed on the canvas: its text's top-left corner and, for a matched run, the
// rectangle of its highlight.
struct PlacedSequenceRun {
    std::string_view text;
    bool matched = false;
    int x = 0;
    int y = 0;
    std::optional<Bounds> highlight;
};

struct SequenceTextLayout {
    std::vector<PlacedSequenceRun> runs;
    Bounds bounds;
};

// Places the runs left to right from the origin, one line high, then aligns the whole line on
// the origin's x (centring rounds the shift down).
[[nodiscard]] SequenceTextLayout layout_sequence_text(int origin_x, int origin_y, std::span<const SequenceRun> runs,
                                                      TextAlign align, int line_spacing,
                                                      const Padding& highlight_padding);

}  // namespace torvix
