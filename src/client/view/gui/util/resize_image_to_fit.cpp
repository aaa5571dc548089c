/*
 * Takes the target size from fit_image_size and rescales only when it differs from the image's
 * own.
 */
#include "client/view/gui/util/resize_image_to_fit.hpp"

#include "common/view/gui/image_fit.hpp"

namespace torvix {

QImage resize_image_to_fit(const QImage& image, const Size& box) {
    const Size size{image.width(), image.height()};
    const Size fitted = fit_image_size(size, box);
    if (fitted == size) return image;
    // Proportions are already settled in the fitted size.
    return image.scaled(fitted.width, fitted.height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace torvix
