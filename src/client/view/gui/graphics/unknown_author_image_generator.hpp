/*
 * Keeps geometry that is worked out once at construction, so that rendering only has to paint it
 * at the wanted size.
 */
#pragma once

#include <vector>

#include "client/view/gui/graphics/image_generator.hpp"
#include "common/view/gui/geometry.hpp"

namespace torvix {

// A purple question mark over a dot.
class UnknownAuthorImageGenerator : public IImageGenerator {
public:
    UnknownAuthorImageGenerator();
    [[nodiscard]] QImage render(int height, qreal device_pixel_ratio = 1) const override;

private:
    // In the same canvas coordinates as the dot's centre, with the margin included.
    std::vector<Point> mark_;
    Point dot_centre_;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace torvix
