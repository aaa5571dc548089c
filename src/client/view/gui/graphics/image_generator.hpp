#pragma once

#include <QImage>

namespace torvix {

// Draws one kind of picture at any height. The geometry is computed once, when the generator
// is made; each render draws on the picture's large canvas and reduces it once.
class IImageGenerator {
public:
    virtual ~IImageGenerator() = default;

    // A new transparent RGBA image `height` logical pixels high (height × ratio device pixels,
    // with the ratio set on it); a null image for a height below 1.
    [[nodiscard]] virtual QImage render(int height, qreal device_pixel_ratio = 1) const = 0;
};

}  // namespace torvix
