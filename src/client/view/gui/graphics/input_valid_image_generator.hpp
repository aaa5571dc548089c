#pragma once

#include <vector>

#include "client/view/gui/graphics/image_generator.hpp"
#include "common/view/gui/geometry.hpp"

namespace torvix {

// A white tick on a green disc.
class InputValidImageGenerator : public IImageGenerator {
public:
    InputValidImageGenerator();
    [[nodiscard]] QImage render(int height, qreal device_pixel_ratio = 1) const override;

private:
    std::vector<Point> tick_;
};

}  // namespace torvix
