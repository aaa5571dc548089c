/*
 * Draws an open book from one hand-placed page and one text line, deriving the rest by copying,
 * flipping, scaling and shifting. The constructor builds the shapes on a turtle, measures them and
 * saves their points; render fills and outlines them in the saved order, so later shapes cover
 * earlier ones.
 */
#include "client/view/gui/graphics/book_image_generator.hpp"

#include <cmath>

#include "client/view/gui/graphics/picture_canvas.hpp"
#include "client/view/gui/graphics/turtle.hpp"

namespace torvix {
namespace {

const HexColour FILL{"#FFF"};
const HexColour LINE{"#78A"};
constexpr double LINE_WIDTH = 6;
constexpr int LINES_PER_PAGE = 7;
constexpr double LINE_SPACING = 11;

// The pages beneath a page: smaller copies sharing its corner at the spine's foot.
void add_pages_below(const TurtleShape& page, Alignment corner, Point at) {
    page.copy().scale(0.9, 0.6).align(corner, at).lower_to_bottom();
    // Lowered after the 0.9 copy, so this smaller one ends up beneath it.
    page.copy().scale(0.8, 0.2).align(corner, at).lower_to_bottom();
}

}  // namespace

BookImageGenerator::BookImageGenerator() {
    Turtle turtle;
    TurtleShape& left_page = turtle.shape(Point{115, 161})
                                 .bezier(Point{88, 135}, Point{50, 145})
                                 .line(Point{50, 237})
                                 .bezier(Point{88, 231}, Point{115, 258})
                                 .line(Point{115, 161});
    add_pages_below(left_page, Alignment::SOUTH_EAST, left_page.calc_bottom_right());

    TurtleShape& right_page = left_page.copy().flip(Flip::HORIZONTAL_AT_RIGHT);
    add_pages_below(right_page, Alignment::SOUTH_WEST, right_page.calc_bottom_left());

    const TurtleShape* left_line = &turtle.shape(Point{105, 167}).bezier(Point{83, 150}, Point{62, 156});
    // Mirrored across the spine.
    const double across = 2 * (left_page.calc_max_x() - left_line->calc_max_x());
    // The flip is about the line's own right end, so the shift carries it over the spine. With the
    // spine at 115 and that end at 105, across is 20 and the end lands on 125, 10 beyond the
    // spine.
    const TurtleShape* right_line = &left_line->copy().flip(Flip::HORIZONTAL_AT_RIGHT).translate({.right = across});
    // Starts at 1 because the first line of both pages exists already; six more copies follow, the
    // last 66 below the first.
    for (int i = 1; i < LINES_PER_PAGE; ++i) {
        left_line = &left_line->copy().translate({.down = LINE_SPACING});
        right_line = &right_line->copy().translate({.down = LINE_SPACING});
    }

    // Measured once all shapes exist, with room for half an outline on either side.
    width_ = static_cast<int>(std::ceil(turtle.calc_width()) + LINE_WIDTH);
    height_ = static_cast<int>(std::ceil(turtle.calc_height()) + LINE_WIDTH);
    for (const TurtleShape* shape : turtle.shapes()) {
        shapes_.push_back(shape->calc_points(Alignment::NORTH_WEST, LINE_WIDTH / 2, LINE_WIDTH / 2));
    }
}

QImage BookImageGenerator::render(int height, qreal device_pixel_ratio) const {
    PictureCanvas canvas(width_, height_);
    for (const auto& shape : shapes_) canvas.fill_shape(shape, FILL, Outline{LINE, LINE_WIDTH});
    return canvas.reduce(height, device_pixel_ratio);
}

}  // namespace torvix
