/*
 * Paints a white exclamation mark on a red, ringed disc.
 */
#include "client/view/gui/graphics/input_invalid_image_generator.hpp"

#include "client/view/gui/graphics/picture_canvas.hpp"

namespace torvix {

QImage InputInvalidImageGenerator::render(int height, qreal device_pixel_ratio) const {
    static const HexColour WHITE{"#FFF"};
    PictureCanvas canvas(210, 210);
    canvas.ellipse(5, 5, 205, 205, HexColour("#800"), Outline{HexColour("#D88"), 10});
    // The round ends add 15, so the bar spans 30 to 140 and leaves a gap of 10 above the dot.
    canvas.capped_line({105, 45}, {105, 125}, WHITE, 30);
    canvas.ellipse(90, 150, 120, 180, WHITE);
    return canvas.reduce(height, device_pixel_ratio);
}

}  // namespace torvix
