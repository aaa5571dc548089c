/*
 * Paints borders as filled bands in a light and a dark shade of the background. The relief decides
 * which shade goes to the top and left and whether there is one band or two nested ones; a flat
 * relief paints nothing. The panel function applies this to a whole window with the theme's relief
 * and width.
 */
#include "client/view/gui/panel_border.hpp"

#include <QPainter>
#include <QRect>
#include <QWidget>

#include "client/view/gui/theme.hpp"

namespace torvix {

namespace {

// One band of `thickness` pixels, `inset` pixels inside `rect`: top and left in one colour,
// bottom and right in the other.
void paint_band(QPainter& painter, const QRect& rect, int inset, int thickness, const QColor& top_left,
                const QColor& bottom_right) {
    const QRect outer = rect.adjusted(inset, inset, -inset, -inset);
    // An empty band is normal: a groove 1 pixel wide has an outer half of 0, and just its inner
    // half is drawn.
    if (thickness <= 0 || outer.width() <= 0 || outer.height() <= 0) return;
    painter.fillRect(QRect(outer.left(), outer.top(), outer.width(), thickness), top_left);
    painter.fillRect(QRect(outer.left(), outer.top(), thickness, outer.height()), top_left);
    // Bottom and right drawn last, so that each corner is split as a bevel would split it.
    painter.fillRect(QRect(outer.left() + 1, outer.bottom() - thickness + 1, outer.width() - 1, thickness),
                     bottom_right);
    // QRect's right() is the last column inside, hence the + 1: with left 0, width 10 and
    // thickness 2 it is 9, and the band covers columns 8 and 9. Starting one row down leaves the
    // topmost corner pixel in the other colour.
    painter.fillRect(QRect(outer.right() - thickness + 1, outer.top() + 1, thickness, outer.height() - 1),
                     bottom_right);
}

}  // namespace

void paint_relief_border(QPainter& painter, const QRect& rect, Relief relief, int width, const HexColour& background) {
    if (width <= 0) return;
    const ReliefShades shades = relief_shades_of(background);
    const QColor light = to_qcolor(shades.light);
    const QColor dark = to_qcolor(shades.dark);
    // An odd width gives its spare pixel to the inner half: 5 becomes 2 and 3.
    const int outer_half = width / 2;
    const int inner_half = width - outer_half;
    switch (relief) {
        case Relief::FLAT:
            return;
        case Relief::SOLID:
            paint_band(painter, rect, 0, width, dark, dark);
            return;
        case Relief::SUNKEN:
            paint_band(painter, rect, 0, width, dark, light);
            return;
        case Relief::RAISED:
            paint_band(painter, rect, 0, width, light, dark);
            return;
        case Relief::GROOVE:
            paint_band(painter, rect, 0, outer_half, dark, light);
            // The inner band begins where the outer one ends, with the shades swapped; that swap
            // makes the line look cut in.
            paint_band(painter, rect, outer_half, inner_half, light, dark);
            return;
        case Relief::RIDGE:
            paint_band(painter, rect, 0, outer_half, light, dark);
            paint_band(painter, rect, outer_half, inner_half, dark, light);
            return;
    }
}

void paint_panel_border(QWidget& window, const HexColour& background) {
    QPainter painter(&window);
    paint_relief_border(painter, window.rect(), PANEL_RELIEF, PANEL_BORDER_WIDTH, background);
}

}  // namespace torvix
