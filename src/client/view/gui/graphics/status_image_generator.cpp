/*
 * Paints a white dot above an upright white bar on a dark disc, in a fixed 50 by 50 space that is
 * then reduced to the requested height.
 */
#include "client/view/gui/graphics/status_image_generator.hpp"

#include "client/view/gui/graphics/picture_canvas.hpp"

namespace torvix {

QImage StatusImageGenerator::render(int height, qreal device_pixel_ratio) const {
    static const HexColour DISC{"#311"};
    static const HexColour WHITE{"#FFF"};
    PictureCanvas canvas(50, 50);
    canvas.ellipse(0, 0, 50, 50, DISC);
    // Dot and bar are both 8 wide and centred on x = 25.
    canvas.ellipse(21, 7, 29, 15, WHITE);
    canvas.capped_line({25, 25}, {25, 40}, WHITE, 8);
    return canvas.reduce(height, device_pixel_ratio);
}

}  // namespace torvix
