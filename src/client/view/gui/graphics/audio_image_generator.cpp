/*
 * Draws a jagged wave as a wide coloured line with a narrower white one on top. The constructor
 * fixes the points and canvas size, and render only paints and reduces them.
 */
#include "client/view/gui/graphics/audio_image_generator.hpp"

#include <cmath>

#include "client/view/gui/graphics/picture_canvas.hpp"
#include "client/view/gui/graphics/turtle.hpp"

namespace torvix {
namespace {

const HexColour OUTER{"#78A"};
const HexColour INNER{"#FFF"};
constexpr double OUTER_WIDTH = 20;
constexpr double INNER_WIDTH = 7;

}  // namespace

AudioImageGenerator::AudioImageGenerator() {
    Turtle turtle;
    const TurtleShape& wave = turtle.shape(
        Point{8, 82}, {{8, 82}, {23, 58}, {38, 101}, {68, 7}, {78, 119}, {94, 47}, {107, 81}, {122, 52}, {132, 70}});
    // Half the wide line spills over on either side, so a calculated width of 124 needs a canvas
    // of 144, with the points offset by 10.
    width_ = static_cast<int>(std::ceil(turtle.calc_width()) + OUTER_WIDTH);
    height_ = static_cast<int>(std::ceil(turtle.calc_height()) + OUTER_WIDTH);
    wave_ = wave.calc_points(Alignment::NORTH_WEST, OUTER_WIDTH / 2, OUTER_WIDTH / 2);
}

QImage AudioImageGenerator::render(int height, qreal device_pixel_ratio) const {
    PictureCanvas canvas(width_, height_);
    canvas.line_through(wave_, OUTER, OUTER_WIDTH);
    canvas.line_through(wave_, INNER, INNER_WIDTH);
    return canvas.reduce(height, device_pixel_ratio);
}

}  // namespace torvix
