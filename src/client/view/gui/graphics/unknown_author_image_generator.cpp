/*
 * Computes the outline of a question mark and the place of its dot once, in the constructor, and
 * paints both on each render. The mark is drawn with a temporary Turtle and kept as points in
 * canvas coordinates; the dot is placed from the mark's measured size, so changing the curves
 * moves the dot and resizes the canvas too.
 */
#include "client/view/gui/graphics/unknown_author_image_generator.hpp"

#include <cmath>

#include "client/view/gui/graphics/picture_canvas.hpp"
#include "client/view/gui/graphics/turtle.hpp"

namespace torvix {
namespace {

const HexColour FILL{"#B8B"};
const HexColour LINE{"#858"};
constexpr double LINE_WIDTH = 10;
constexpr double DOT_RADIUS = 37;
constexpr double MARGIN = 5;

}  // namespace

UnknownAuthorImageGenerator::UnknownAuthorImageGenerator() {
    Turtle turtle;
    TurtleShape& mark = turtle.shape(Point{47, 78})
                            .bezier(Point{78, 9}, Point{137, 58})
                            .bezier(Point{204, 116}, Point{118, 172})
                            .bezier(Point{103, 187}, Point{99, 205})
                            .bezier(Point{88, 236}, Point{65, 205})
                            .bezier(Point{61, 190}, Point{119, 131})
                            .bezier(Point{152, 91}, Point{102, 71})
                            .bezier(Point{75, 67}, Point{71, 91})
                            .bezier(Point{71, 100}, Point{63, 106})
                            .bezier(Point{29, 116}, Point{47, 78})
                            .scale(1.8, 1);
    const double w = std::ceil(mark.calc_width());
    const double h = std::ceil(mark.calc_height());
    // Already in canvas coordinates: the dot's top is at h + 13, which is 8 below the mark's
    // lowest point at about h + 5.
    dot_centre_ = Point{w / 2 - 30, h + 50};
    width_ = static_cast<int>(w + 2 * MARGIN);
    // Comes to h + 92: the centre at h + 50, the radius 37 and the margin 5.
    height_ = static_cast<int>(std::ceil(dot_centre_.y + DOT_RADIUS + MARGIN));
    mark_ = mark.calc_points(Alignment::NORTH_WEST, MARGIN, MARGIN);
}

QImage UnknownAuthorImageGenerator::render(int height, qreal device_pixel_ratio) const {
    PictureCanvas canvas(width_, height_);
    canvas.fill_shape(mark_, FILL, Outline{LINE, LINE_WIDTH});
    canvas.ellipse(dot_centre_.x - DOT_RADIUS, dot_centre_.y - DOT_RADIUS, dot_centre_.x + DOT_RADIUS,
                   dot_centre_.y + DOT_RADIUS, FILL, Outline{LINE, LINE_WIDTH});
    return canvas.reduce(height, device_pixel_ratio);
}

}  // namespace torvix
