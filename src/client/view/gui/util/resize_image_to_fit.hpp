#pragma once

#include <QImage>

#include "common/view/gui/geometry.hpp"

namespace torvix {

// The image scaled smoothly to fit the box with its proportions kept, or the image itself
// when it is degenerate or already touches the box.
[[nodiscard]] QImage resize_image_to_fit(const QImage& image, const Size& box);

}  // namespace torvix
