/*
 * Builds the outlines of a two-handled cup once, in the constructor, and paints them in the given
 * colour on each render. The shapes are drawn with a Turtle that lives only during construction;
 * what stays is a list of point copies in drawing order, already shifted into canvas coordinates,
 * and the canvas size.
 */
#include "client/view/gui/graphics/trophy_image_generator.hpp"

#include <cmath>

#include "client/view/gui/graphics/picture_canvas.hpp"
#include "client/view/gui/graphics/turtle.hpp"

namespace torvix {
namespace {

const HexColour LINE{"#444"};
constexpr double LINE_WIDTH = 5;

}  // namespace

TrophyImageGenerator::TrophyImageGenerator(HexColour fill) : fill_(fill) {
    Turtle turtle;
    TurtleShape& cup =
        turtle.shape(Point{60, 60}).line(Point{170, 60}).bezier(Point{170, 210}, Point{60, 210}, Point{60, 60});
    TurtleShape& right_handle = turtle.shape(Point{159, 80})
                                    .bezier(Point{181, 51}, Point{225, 65}, Point{205, 101})
                                    .bezier(Point{185, 132}, Point{178, 116}, Point{167, 140})
                                    .bezier(Point{154, 164}, Point{148, 124}, Point{159, 120})
                                    .bezier(Point{197, 105}, Point{209, 70}, Point{182, 80})
                                    .bezier(Point{170, 84}, Point{159, 100})
                                    .line(Point{159, 80});
    // The flip mirrors the copy about its own leftmost point, which leaves it touching the
    // original, so it is then moved 77 left to the cup's other side.
    right_handle.copy().flip(Flip::HORIZONTAL_AT_LEFT).translate({.left = 77});
    turtle.shape(Point{70, 200})
        .bezier(Point{100, 190}, Point{100, 160})
        .bezier(Point{100, 130}, Point{130, 130}, Point{130, 160})
        .bezier(Point{130, 190}, Point{160, 200})
        .line(Point{160, 220})
        .line(Point{70, 220})
        .line(Point{70, 200});
    // Drawn last, the cup hides the top of the stem: the stem's curve rises to about y = 137.5,
    // while the cup reaches down to about 172.5.
    cup.raise_to_top();

    width_ = static_cast<int>(std::ceil(turtle.calc_width()) + LINE_WIDTH);
    height_ = static_cast<int>(std::ceil(turtle.calc_height()) + LINE_WIDTH);
    for (const TurtleShape* shape : turtle.shapes()) {
        // This has to wait until all shapes exist, because NORTH_WEST measures from the corner of
        // the whole drawing. The offset leaves half a line width free around the points.
        shapes_.push_back(shape->calc_points(Alignment::NORTH_WEST, LINE_WIDTH / 2, LINE_WIDTH / 2));
    }
}

QImage TrophyImageGenerator::render(int height, qreal device_pixel_ratio) const {
    PictureCanvas canvas(width_, height_);
    for (const auto& shape : shapes_) canvas.fill_shape(shape, fill_, Outline{LINE, LINE_WIDTH});
    return canvas.reduce(height, device_pixel_ratio);
}

}  // namespace torvix
