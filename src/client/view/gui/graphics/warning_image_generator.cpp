/*
 * Paints an exclamation mark on a triangle whose rounded outline is computed once, in the
 * constructor, and kept as points in the coordinates of a fixed 217 by 217 canvas.
 */
#include "client/view/gui/graphics/warning_image_generator.hpp"

#include "client/view/gui/graphics/picture_canvas.hpp"
#include "client/view/gui/graphics/turtle.hpp"

namespace torvix {
namespace {

constexpr double LINE_WIDTH = 17;
constexpr double CORNER = 30;

}  // namespace

WarningImageGenerator::WarningImageGenerator() {
    Turtle turtle;
    // Starts in the middle of the base, so that each of the three corners is passed by a curve
    // call, which needs a point before the pen. The sharp corners would be (-100, 0), (0, -200)
    // and (100, 0).
    const TurtleShape& triangle = turtle.shape()
                                      .line(RelPoint{.left = 100})
                                      .curve(RelPoint{.up = 200, .right = 100}, CORNER)
                                      .curve(RelPoint{.down = 200, .right = 100}, CORNER)
                                      .curve(RelPoint{.left = 100}, CORNER);
    triangle_ = triangle.calc_points(Alignment::NORTH_WEST, LINE_WIDTH, LINE_WIDTH);
}

QImage WarningImageGenerator::render(int height, qreal device_pixel_ratio) const {
    static const HexColour WHITE{"#FFF"};
    PictureCanvas canvas(217, 217);
    canvas.fill_shape_outlined_inside(triangle_, HexColour("#660"), Outline{HexColour("#CC0"), LINE_WIDTH});
    canvas.capped_line({108.5, 95}, {108.5, 135}, WHITE, LINE_WIDTH);
    // As wide as the bar, 17, and centred like it on x = 108.5, the canvas's middle.
    canvas.ellipse(100, 155, 117, 172, WHITE);
    return canvas.reduce(height, device_pixel_ratio);
}

}  // namespace torvix
