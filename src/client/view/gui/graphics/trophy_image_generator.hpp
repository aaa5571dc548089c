#pragma once

#include <vector>

#include "client/view/gui/graphics/image_generator.hpp"
#include "client/view/gui/hex_colour.hpp"
#include "common/view/gui/geometry.hpp"

namespace torvix {

// A trophy: a cup on a base with two handles, in one fill colour.
class TrophyImageGenerator : public IImageGenerator {
public:
    explicit TrophyImageGenerator(HexColour fill);
    [[nodiscard]] QImage render(int height, qreal device_pixel_ratio = 1) const override;

private:
    HexColour fill_;
    std::vector<std::vector<Point>> shapes_;  // in drawing order
    int width_ = 0;
    int height_ = 0;
};

}  // namespace torvix
