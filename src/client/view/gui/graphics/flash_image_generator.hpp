/*
 * Declares a generator that works out its outline and canvas size on construction and reuses them
 * for each render, whatever the height.
 */
#pragma once

#include <vector>

#include "client/view/gui/graphics/image_generator.hpp"
#include "common/view/gui/geometry.hpp"

namespace torvix {

// A stylised italic letter f.
class FlashImageGenerator : public IImageGenerator {
public:
    FlashImageGenerator();
    [[nodiscard]] QImage render(int height, qreal device_pixel_ratio = 1) const override;

private:
    std::vector<Point> letter_;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace torvix
