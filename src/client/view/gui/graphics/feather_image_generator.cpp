/*
 * Draws a feather as a filled, outlined leaf shape with a curved quill along its middle. The
 * constructor traces both curves and saves their points, and render paints them on a canvas sized
 * to fit.
 */
#include "client/view/gui/graphics/feather_image_generator.hpp"

#include <cmath>

#include "client/view/gui/graphics/picture_canvas.hpp"
#include "client/view/gui/graphics/turtle.hpp"

namespace torvix {
namespace {

const HexColour FILL{"#FFF"};
const HexColour LINE{"#78A"};
constexpr double LINE_WIDTH = 9;
constexpr double QUILL_WIDTH = 5;

}  // namespace

FeatherImageGenerator::FeatherImageGenerator() {
    Turtle turtle;
    const TurtleShape& feather = turtle.shape(Point{0, 132})
                                     .bezier(Point{0, 32}, Point{100, 47}, Point{126, 0})
                                     .bezier(Point{126, 100}, Point{26, 85}, Point{0, 132});
    const TurtleShape& quill = turtle.shape(Point{0, 132}).bezier(Point{0, 56}, Point{126, 56}, Point{126, 0});
    // The outline is centred on the edge, so 4.5 of its 9 lies outside; the canvas grows by 9 and
    // the points move in by 4.5.
    width_ = static_cast<int>(std::ceil(turtle.calc_width()) + LINE_WIDTH);
    height_ = static_cast<int>(std::ceil(turtle.calc_height()) + LINE_WIDTH);
    feather_ = feather.calc_points(Alignment::NORTH_WEST, LINE_WIDTH / 2, LINE_WIDTH / 2);
    quill_ = quill.calc_points(Alignment::NORTH_WEST, LINE_WIDTH / 2, LINE_WIDTH / 2);
}

QImage FeatherImageGenerator::render(int height, qreal device_pixel_ratio) const {
    PictureCanvas canvas(width_, height_);
    canvas.fill_shape(feather_, FILL, Outline{LINE, LINE_WIDTH});
    // Drawn last, since the feather's fill would cover it.
    canvas.line_through(quill_, LINE, QUILL_WIDTH);
    return canvas.reduce(height, device_pixel_ratio);
}

}  // namespace torvix
