#pragma once

#include <vector>

#include "client/view/gui/graphics/image_generator.hpp"
#include "client/view/gui/hex_colour.hpp"
#include "common/view/gui/geometry.hpp"

namespace torvix {

// Five five-pointed stars in a row, filled in one colour.
class RatingImageGenerator : public IImageGenerator {
public:
    explicit RatingImageGenerator(HexColour fill);
    [[nodiscard]] QImage render(int height, qreal device_pixel_ratio = 1) const override;

private:
    HexColour fill_;
    std::vector<std::vector<Point>> stars_;
};

}  // namespace torvix
