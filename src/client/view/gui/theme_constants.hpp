#pragma once

namespace torvix {

// Border reliefs, as the styles name them.
enum class Relief { FLAT, GROOVE, RAISED, RIDGE, SOLID, SUNKEN };

// General layout constants shared by all panels and dialogs, in logical pixels.
inline constexpr Relief PANEL_RELIEF = Relief::GROOVE;
inline constexpr int PANEL_BORDER_WIDTH = 4;
inline constexpr int PANEL_PADDING_X = 2;
inline constexpr int PANEL_PADDING_Y = 2;
inline constexpr int PANEL_MARGIN_X = 5;
inline constexpr int PANEL_MARGIN_Y = 5;
inline constexpr int BUTTON_PADDING_X = -8;
inline constexpr int BUTTON_PADDING_Y = 1;
inline constexpr int BUTTON_WIDE_PADDING_X = 10;
inline constexpr int BUTTON_WIDE_PADDING_Y = 1;
inline constexpr int LABEL_PADDING_X = 4;
inline constexpr int LABEL_PADDING_Y = 0;
inline constexpr int TABLE_CELL_PADDING_X = 6;
inline constexpr int TABLE_CELL_PADDING_Y = 2;
inline constexpr int SCROLLBAR_WIDTH = 17;
inline constexpr Relief BUTTON_BORDER_RELIEF = Relief::SOLID;

}  // namespace torvix
