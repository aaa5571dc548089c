#pragma once

#include "client/view/gui/hex_colour.hpp"
#include "client/view/gui/theme_constants.hpp"

class QPainter;
class QRect;
class QWidget;

namespace torvix {

// The two shades a relief is drawn in, derived from the background it sits on.
struct ReliefShades {
    HexColour light;
    HexColour dark;
};

[[nodiscard]] constexpr ReliefShades relief_shades_of(const HexColour& background) {
    return {background.lighten(), background.darken()};
}

// Draws a border of the relief `width` pixels wide just inside `rect`. A groove is a sunken
// outer half around a raised inner half; a ridge the other way round.
void paint_relief_border(QPainter& painter, const QRect& rect, Relief relief, int width, const HexColour& background);

// The border of a top-level panel (a dialog, the splash): the panel relief, PANEL_BORDER_WIDTH
// wide, in shades of `background`. Call from the window's paint event.
void paint_panel_border(QWidget& window, const HexColour& background);

}  // namespace torvix
