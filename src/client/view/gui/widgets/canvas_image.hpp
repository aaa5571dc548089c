#pragma once

#include <QPixmap>

#include "client/view/gui/widgets/styled_canvas.hpp"
#include "common/view/gui/geometry.hpp"

namespace torvix {

// An image on a canvas; it holds the image for as long as it is shown.
class CanvasImage {
public:
    CanvasImage(StyledCanvas& canvas, const QPixmap& image, double x, double y, const CanvasImageOptions& options = {})
        : image_(image), id_(canvas.create_image(x, y, image, options)),
          bounds_(canvas.bbox(id_).value_or(Bounds::empty())) {}

    [[nodiscard]] WidgetId widget_id() const { return id_; }
    [[nodiscard]] const Bounds& bounds() const { return bounds_; }
    [[nodiscard]] const QPixmap& image() const { return image_; }

private:
    QPixmap image_;
    WidgetId id_;
    Bounds bounds_;
};

}  // namespace torvix
