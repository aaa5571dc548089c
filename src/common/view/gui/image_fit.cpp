/*
 * Scales an image to the box's full width, or to its full height when that would be too tall; an
 * image smaller than the box on both sides is enlarged.
 */
#include "common/view/gui/image_fit.hpp"

#include <cstdint>

namespace torvix {

Size fit_image_size(Size image, Size box) {
    if (image.width <= 0 || image.height <= 0) return image;
    const bool width_fits = image.width == box.width && image.height <= box.height;
    const bool height_fits = image.height == box.height && image.width <= box.width;
    if (width_fits || height_fits) return image;
    // 64-bit products: a large image times a large box overflows int.
    const auto scaled = [](int a, int b, int c) { return static_cast<int>(std::int64_t{a} * b / c); };
    // A 200 x 400 image in a 100 x 100 box gives 100 x 200 here, which is too tall, so the result
    // is 50 x 100.
    const Size landscape{box.width, scaled(box.width, image.height, image.width)};
    if (landscape.height <= box.height) return landscape;
    return Size{scaled(box.height, image.width, image.height), box.height};
}

}  // namespace torvix
