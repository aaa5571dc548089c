/*
 * Draws one closed letter shape, filled in white with a coloured outline. The constructor traces
 * it from curves and straight lines and saves its points with the canvas size, which render then
 * uses for each image.
 */
#include "client/view/gui/graphics/flash_image_generator.hpp"

#include <cmath>

#include "client/view/gui/graphics/picture_canvas.hpp"
#include "client/view/gui/graphics/turtle.hpp"

namespace torvix {
namespace {

const HexColour FILL{"#FFF"};
const HexColour LINE{"#78A"};
constexpr double LINE_WIDTH = 9;

}  // namespace

FlashImageGenerator::FlashImageGenerator() {
    Turtle turtle;
    // The path must come back to its start at (0, 116): fill_shape compares the first and last
    // points to decide whether the outline is joined there.
    const TurtleShape& letter = turtle.shape(Point{0, 116})
                                    .bezier(Point{78, 116}, Point{27, 0}, Point{135, 0})
                                    .line(Point{135, 34})
                                    .bezier(Point{91, 34}, Point{91, 63})
                                    .line(Point{113, 63})
                                    .line(Point{113, 94})
                                    .line(Point{80, 94})
                                    .bezier(Point{41, 156}, Point{15, 156})
                                    .line(Point{0, 156})
                                    .line(Point{0, 116});
    // Leaves room for the 4.5 of the outline that falls outside the edge on either side.
    width_ = static_cast<int>(std::ceil(turtle.calc_width()) + LINE_WIDTH);
    height_ = static_cast<int>(std::ceil(turtle.calc_height()) + LINE_WIDTH);
    letter_ = letter.calc_points(Alignment::NORTH_WEST, LINE_WIDTH / 2, LINE_WIDTH / 2);
}

QImage FlashImageGenerator::render(int height, qreal device_pixel_ratio) const {
    PictureCanvas canvas(width_, height_);
    canvas.fill_shape(letter_, FILL, Outline{LINE, LINE_WIDTH});
    return canvas.reduce(height, device_pixel_ratio);
}

}  // namespace torvix
