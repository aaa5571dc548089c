#pragma once

#include <QImage>
#include <QPainter>
#include <memory>
#include <optional>
#include <vector>

#include "client/view/gui/hex_colour.hpp"
#include "common/view/gui/geometry.hpp"

namespace torvix {

// A line around a filled figure: its colour and width.
struct Outline {
    HexColour colour;
    double width = 0;
};

// The large transparent canvas a picture is drawn on before it is reduced to the wanted height.
class PictureCanvas {
public:
    PictureCanvas(int width, int height);
    PictureCanvas(const PictureCanvas&) = delete;
    PictureCanvas& operator=(const PictureCanvas&) = delete;
    ~PictureCanvas();

    // A filled polygon, then (when given) a line through its points with rounded joints; a shape
    // that ends on its first point is closed.
    void fill_shape(const std::vector<Point>& points, const HexColour& fill, const std::optional<Outline>& outline);
    // Like fill_shape, but the outline lies inside the polygon, its width measured inwards.
    void fill_shape_outlined_inside(const std::vector<Point>& points, const HexColour& fill, const Outline& outline);
    // A line centred on the points, rounded joints, plain ends.
    void line_through(const std::vector<Point>& points, const HexColour& colour, double width);
    // An ellipse in the box from (left, top) to (right, bottom), its outline inside the edge.
    void ellipse(double left, double top, double right, double bottom, const HexColour& fill,
                 const std::optional<Outline>& outline = std::nullopt);
    // A line one pixel wider than `width` with discs of diameter `width` on both ends.
    void capped_line(Point from, Point to, const HexColour& colour, double width);

    // The canvas resized smoothly to height × ratio device pixels and the proportional width,
    // rounded down, with the ratio set. Ends the drawing.
    [[nodiscard]] QImage reduce(int height, qreal device_pixel_ratio);

private:
    QImage image_;
    std::unique_ptr<QPainter> painter_;
};

// The reduced size of a canvas for a height in device pixels: that height and the width in
// proportion, rounded down.
[[nodiscard]] QSize reduced_size(QSize canvas, int device_height);

}  // namespace torvix
