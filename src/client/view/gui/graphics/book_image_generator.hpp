#pragma once

#include <vector>

#include "client/view/gui/graphics/image_generator.hpp"
#include "common/view/gui/geometry.hpp"

namespace torvix {

// An open book with lines of text on both pages.
class BookImageGenerator : public IImageGenerator {
public:
    BookImageGenerator();
    [[nodiscard]] QImage render(int height, qreal device_pixel_ratio = 1) const override;

private:
    std::vector<std::vector<Point>> shapes_;  // in drawing order
    int width_ = 0;
    int height_ = 0;
};

}  // namespace torvix
