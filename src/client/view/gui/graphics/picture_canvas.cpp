/*
 * Paints figures at full size on a transparent image, then scales the result down smoothly. The
 * drawing methods share one painter, and each sets the pen and brush it needs, so they can be
 * called in any order, with later figures on top. The reduce method ends that painter, so it comes
 * last and once per canvas.
 */
#include "client/view/gui/graphics/picture_canvas.hpp"

#include <QPainterPath>
#include <QPolygonF>
#include <cmath>

#include "client/view/gui/theme.hpp"

namespace torvix {
namespace {

QPolygonF polygon_of(const std::vector<Point>& points) {
    QPolygonF polygon;
    polygon.reserve(static_cast<qsizetype>(points.size()));
    for (const Point& p : points) polygon << QPointF(p.x, p.y);
    return polygon;
}

// The points must match exactly. Two equal points don't count as closed, since they enclose
// nothing.
bool is_closed(const std::vector<Point>& points) {
    return points.size() > 2 && points.front() == points.back();
}

QPen line_pen(const HexColour& colour, double width) {
    return QPen(QBrush(to_qcolor(colour)), width, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin);
}

}  // namespace

PictureCanvas::PictureCanvas(int width, int height) : image_(width, height, QImage::Format_ARGB32_Premultiplied) {
    image_.fill(Qt::transparent);
    // The painter is declared after the image it paints on, so it is destroyed first.
    painter_ = std::make_unique<QPainter>(&image_);
    painter_->setRenderHint(QPainter::Antialiasing);
}

PictureCanvas::~PictureCanvas() = default;

void PictureCanvas::fill_shape(const std::vector<Point>& points, const HexColour& fill,
                               const std::optional<Outline>& outline) {
    const QPolygonF polygon = polygon_of(points);
    // Filled without a pen, because drawPolygon would also draw the closing edge of an open shape.
    painter_->setPen(Qt::NoPen);
    painter_->setBrush(to_qcolor(fill));
    painter_->drawPolygon(polygon);
    if (!outline) return;
    painter_->setBrush(Qt::NoBrush);
    painter_->setPen(line_pen(outline->colour, outline->width));
    // A closed outline joins at its first point too.
    if (is_closed(points)) {
        painter_->drawPolygon(polygon);
    } else {
        painter_->drawPolyline(polygon);
    }
}

void PictureCanvas::fill_shape_outlined_inside(const std::vector<Point>& points, const HexColour& fill,
                                               const Outline& outline) {
    const QPolygonF polygon = polygon_of(points);
    painter_->setPen(Qt::NoPen);
    painter_->setBrush(to_qcolor(fill));
    painter_->drawPolygon(polygon);
    // Twice the width, centred on the edge and clipped to the inside, leaves the width inside.
    QPainterPath inside;
    inside.addPolygon(polygon);
    inside.closeSubpath();
    // The saved state keeps the clip from cutting off figures drawn later.
    painter_->save();
    painter_->setClipPath(inside);
    painter_->setBrush(Qt::NoBrush);
    painter_->setPen(line_pen(outline.colour, 2 * outline.width));
    painter_->drawPolygon(polygon);
    painter_->restore();
}

void PictureCanvas::line_through(const std::vector<Point>& points, const HexColour& colour, double width) {
    painter_->setBrush(Qt::NoBrush);
    painter_->setPen(line_pen(colour, width));
    painter_->drawPolyline(polygon_of(points));
}

void PictureCanvas::ellipse(double left, double top, double right, double bottom, const HexColour& fill,
                            const std::optional<Outline>& outline) {
    const QRectF box(QPointF(left, top), QPointF(right, bottom));
    painter_->setPen(Qt::NoPen);
    // The ring is the whole box in the outline colour with a smaller ellipse laid over it: a box
    // from 5 to 205 with width 10 is filled from 15 to 195. A translucent fill would let the
    // outline colour through.
    painter_->setBrush(to_qcolor(outline ? outline->colour : fill));
    painter_->drawEllipse(box);
    if (!outline) return;
    const double w = outline->width;
    painter_->setBrush(to_qcolor(fill));
    painter_->drawEllipse(box.adjusted(w, w, -w, -w));
}

void PictureCanvas::capped_line(Point from, Point to, const HexColour& colour, double width) {
    line_through({from, to}, colour, width + 1);
    const double r = width / 2;
    for (const Point& end : {from, to}) ellipse(end.x - r, end.y - r, end.x + r, end.y + r, colour);
}

QImage PictureCanvas::reduce(int height, qreal device_pixel_ratio) {
    painter_->end();
    // Rounds to the nearest pixel: height 15 at ratio 1.5 is 22.5 and becomes 23. A small ratio
    // can round to 0, hence the second test below.
    const int device_height = static_cast<int>(std::lround(height * device_pixel_ratio));
    if (height < 1 || device_height < 1) return {};
    const QSize size = reduced_size(image_.size(), device_height);
    QImage reduced =
        image_.scaled(std::max(1, size.width()), size.height(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    reduced.setDevicePixelRatio(device_pixel_ratio);
    return reduced;
}

QSize reduced_size(QSize canvas, int device_height) {
    // The product is formed in 64 bits to avoid overflow. A 4320 by 1000 canvas at height 16 gives
    // 69.12, so 69. The canvas height must not be 0.
    const auto width = static_cast<int>(static_cast<long long>(device_height) * canvas.width() / canvas.height());
    return {width, device_height};
}

}  // namespace torvix
