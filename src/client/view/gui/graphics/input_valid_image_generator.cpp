/*
 * Paints a white tick on a green, ringed disc, with the tick's curve worked out once in the
 * constructor.
 */
#include "client/view/gui/graphics/input_valid_image_generator.hpp"

#include "client/view/gui/graphics/picture_canvas.hpp"
#include "client/view/gui/graphics/turtle.hpp"

namespace torvix {

InputValidImageGenerator::InputValidImageGenerator() {
    Turtle turtle;
    const TurtleShape& tick = turtle.shape(Point{60, 120})
                                  .bezier(Point{88, 132}, Point{100, 160})
                                  .bezier(Point{100, 136}, Point{118, 85}, Point{150, 59});
    // The tick is placed in the coordinates of render's fixed 210 by 210 canvas, so no alignment
    // is given and no size measured.
    tick_ = tick.calc_points(std::nullopt);
}

QImage InputValidImageGenerator::render(int height, qreal device_pixel_ratio) const {
    PictureCanvas canvas(210, 210);
    canvas.ellipse(5, 5, 205, 205, HexColour("#280"), Outline{HexColour("#8D9"), 10});
    canvas.line_through(tick_, HexColour("#FFF"), 25);
    return canvas.reduce(height, device_pixel_ratio);
}

}  // namespace torvix
