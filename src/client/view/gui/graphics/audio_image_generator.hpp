/*
 * Declares a generator that keeps its wave's points and canvas size from construction, so the
 * const render can be repeated at different heights.
 */
#pragma once

#include <vector>

#include "client/view/gui/graphics/image_generator.hpp"
#include "common/view/gui/geometry.hpp"

namespace torvix {

// A sound wave.
class AudioImageGenerator : public IImageGenerator {
public:
    AudioImageGenerator();
    [[nodiscard]] QImage render(int height, qreal device_pixel_ratio = 1) const override;

private:
    std::vector<Point> wave_;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace torvix
