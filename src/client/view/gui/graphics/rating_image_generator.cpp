/*
 * Draws five overlapping stars in a row in the colour given to the constructor, which computes
 * their points once for all renders.
 */
#include "client/view/gui/graphics/rating_image_generator.hpp"

#include <numbers>

#include "client/view/gui/graphics/picture_canvas.hpp"
#include "client/view/gui/graphics/turtle.hpp"

namespace torvix {
namespace {

// Four steps of 830 plus one full circle of 1000 make 4320, so a change to the radius, spacing or
// number of stars changes this too.
constexpr int CANVAS_WIDTH = 4320;
constexpr int CANVAS_HEIGHT = 1000;
constexpr double OUTER_RADIUS = 500;
constexpr double INNER_RADIUS = 200;
// The stars overlap their circles: each is 0.83 of its width from the last.
constexpr double SPACING = 2 * OUTER_RADIUS * 0.83;

}  // namespace

RatingImageGenerator::RatingImageGenerator(HexColour fill) : fill_(fill) {
    const double rotation = std::numbers::pi / 4.2;
    for (int i = 0; i < 5; ++i) {
        stars_.push_back(make_star_points(5, OUTER_RADIUS, INNER_RADIUS, rotation, rotation, i * SPACING, 0));
    }
}

QImage RatingImageGenerator::render(int height, qreal device_pixel_ratio) const {
    PictureCanvas canvas(CANVAS_WIDTH, CANVAS_HEIGHT);
    // Without an outline, overlapping stars would merge into one patch.
    for (const auto& star : stars_) canvas.fill_shape(star, fill_, std::nullopt);
    return canvas.reduce(height, device_pixel_ratio);
}

}  // namespace torvix
