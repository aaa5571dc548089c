#pragma once

#include <string_view>

namespace torvix {

// Shown by the result panels in place of an empty view.
inline constexpr std::string_view BANNER_NO_SELECTED_TEASE = "no\nselected\ntease";
inline constexpr std::string_view BANNER_NO_MATCHING_TEASES = "no\nmatching\nteases";
inline constexpr std::string_view BANNER_NO_MATCHING_TEXT = "no\nmatching\ntext";
inline constexpr std::string_view BANNER_NO_TEXT = "no\ntext";

}  // namespace torvix
