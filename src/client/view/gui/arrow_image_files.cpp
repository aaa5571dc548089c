/*
 * Draws small arrow pictures on demand and hands out their file paths. A request is looked up by
 * direction and colour first; a miss is painted in memory, saved to the temporary folder and
 * remembered, so later requests for the same pair return the stored path.
 */
#include "client/view/gui/arrow_image_files.hpp"

#include <QImage>
#include <QPainter>
#include <QPolygonF>

#include "client/view/gui/theme.hpp"
#include "client/view/gui/util/qt_strings.hpp"
#include "client/view/gui/util/raii_singleton.hpp"

namespace torvix {
namespace {

// Drawn at twice its size, so that it stays sharp on high-density screens.
constexpr int ARROW_SIZE = 16;

// The points lie on a 16 by 16 square: "up" runs from (1, 12) over the tip (8, 4) to (15, 12). A
// direction other than the three tested gives the right arrow.
QPolygonF arrow_polygon(std::string_view direction) {
    const double s = ARROW_SIZE;
    if (direction == "up") return QPolygonF({{1, s * 0.75}, {s / 2, s * 0.25}, {s - 1, s * 0.75}});
    if (direction == "down") return QPolygonF({{1, s * 0.25}, {s / 2, s * 0.75}, {s - 1, s * 0.25}});
    if (direction == "left") return QPolygonF({{s * 0.75, 1}, {s * 0.25, s / 2}, {s * 0.75, s - 1}});
    return QPolygonF({{s * 0.25, 1}, {s * 0.75, s / 2}, {s * 0.25, s - 1}});
}

}  // namespace

ArrowImageFiles::ArrowImageFiles() : folder_(QDir::tempPath() + "/torvix-theme-XXXXXX") {}

std::string ArrowImageFiles::path(std::string_view direction, std::string_view colour) {
    // The key becomes part of the file name, so the leading '#' is left out: "up" with "#abc"
    // gives "up-abc".
    const std::string key = std::string(direction) + "-" + std::string(colour.substr(colour.starts_with('#') ? 1 : 0));
    if (const auto found = paths_.find(key); found != paths_.end()) return found->second;
    if (!folder_.isValid()) return {};

    QImage image(ARROW_SIZE, ARROW_SIZE, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the image is changed further and saved.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(to_qcolor(colour));
        painter.drawPolygon(arrow_polygon(direction));
    }
    image.setDevicePixelRatio(2);
    const QString file = folder_.filePath(to_qstring("arrow-" + key + "@2x.png"));
    // A failed save is not remembered, so the next request tries again.
    if (!image.save(file, "PNG")) return {};
    return paths_.emplace(key, to_std_string(file)).first->second;
}

ArrowImageFiles& ArrowImageFiles::shared() {
    static RaiiSingleton<ArrowImageFiles> files([] { return std::make_unique<ArrowImageFiles>(); });
    return files.instance();
}

}  // namespace torvix
