#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "client/query/indices.hpp"

namespace torvix {

// Code points kept past the room, for the kerning and marks at the edge of what shows.
inline constexpr std::size_t VISIBLE_TEXT_SLACK = 16;

// The start of a text that can show in a room of so many pixels. No character that moves the
// pen on is narrower than a pixel, so a text cut at one code point per pixel still fills its
// room; only marks of no width past the cut are lost. Lets a view shape and draw a screenful of
// a text of any length.
struct VisibleText {
    // The kept start, in whole code points.
    std::string_view text;
    std::size_t code_point_count = 0;
    // Whether anything was left off.
    bool is_cut = false;
};

[[nodiscard]] VisibleText visible_start(std::string_view text, int room_pixels);

// The spans that reach into the first `code_point_count` code points, the whole-match marker
// among them; the others would only be clipped away.
[[nodiscard]] std::vector<Indices> spans_within(const std::vector<Indices>& spans, std::size_t code_point_count);

}  // namespace torvix
