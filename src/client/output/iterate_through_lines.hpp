#pragma once

#include <functional>
#include <string_view>

namespace torvix {

using LineRunCallback = std::function<void(std::string_view run)>;

// Reports the text as alternating maximal runs of characters other than line feed and runs of
// line feeds, each to its own callback. An empty text gives one empty text run.
void iterate_through_lines(std::string_view text, const LineRunCallback& text_callback,
                           const LineRunCallback& line_end_callback);

}  // namespace torvix
