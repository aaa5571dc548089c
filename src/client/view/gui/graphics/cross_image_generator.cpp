/*
 * Paints two crossing diagonal lines on a fixed canvas, inset by 5 so that their 10-wide square
 * ends aren't cut off.
 */
#include "client/view/gui/graphics/cross_image_generator.hpp"

#include "client/view/gui/graphics/picture_canvas.hpp"

namespace torvix {

QImage CrossImageGenerator::render(int height, qreal device_pixel_ratio) const {
    static const HexColour RED{"#F31"};
    PictureCanvas canvas(50, 50);
    canvas.line_through({{5, 5}, {45, 45}}, RED, 10);
    canvas.line_through({{5, 45}, {45, 5}}, RED, 10);
    return canvas.reduce(height, device_pixel_ratio);
}

}  // namespace torvix
