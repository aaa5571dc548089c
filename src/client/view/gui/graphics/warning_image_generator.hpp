#pragma once

#include <vector>

#include "client/view/gui/graphics/image_generator.hpp"
#include "common/view/gui/geometry.hpp"

namespace torvix {

// A white exclamation mark on a rounded yellow triangle.
class WarningImageGenerator : public IImageGenerator {
public:
    WarningImageGenerator();
    [[nodiscard]] QImage render(int height, qreal device_pixel_ratio = 1) const override;

private:
    std::vector<Point> triangle_;
};

}  // namespace torvix
