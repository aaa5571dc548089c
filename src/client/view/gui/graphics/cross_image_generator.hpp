#pragma once

#include "client/view/gui/graphics/image_generator.hpp"

namespace torvix {

// A red diagonal cross.
class CrossImageGenerator : public IImageGenerator {
public:
    [[nodiscard]] QImage render(int height, qreal device_pixel_ratio = 1) const override;
};

}  // namespace torvix
