#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

namespace torvix {

// Where a run of text is cut when it is too long.
enum class EllipsisLocation {
    LEFT = 0,    // the start is dropped
    MIDDLE = 1,  // the middle is dropped
    RIGHT = 2,   // the end is dropped
};

// The location for a normal slice of a text split around its matches: the text before the
// first match keeps its end, the text after the last keeps its start, anything else both ends.
[[nodiscard]] EllipsisLocation from_position(bool is_first_item, bool is_last_item);

// The ellipsis character.
inline constexpr std::string_view ELLIPSIS = "\xE2\x80\xA6";

using EllipsisTextCallback = std::function<void(std::string_view text)>;
using EllipsisMarkCallback = std::function<void()>;

// Reports the text, abbreviated to max_length characters (twice that in the middle), as kept
// pieces and the place of the ellipsis, in output order. Characters are code points.
void ellipsify_text(std::string_view text, std::size_t max_length, EllipsisLocation location,
                    const EllipsisTextCallback& text_callback, const EllipsisMarkCallback& ellipsis_callback);

}  // namespace torvix
