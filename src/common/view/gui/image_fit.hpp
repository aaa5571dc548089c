#pragma once

#include "common/view/gui/geometry.hpp"

namespace torvix {

// The size an image of `image` takes when fitted into `box` with its proportions kept; the
// image's own size when it is to be left alone (degenerate, or already touching the box).
[[nodiscard]] Size fit_image_size(Size image, Size box);

}  // namespace torvix
