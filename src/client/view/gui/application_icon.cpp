/*
 * Builds the window icon from an image file chosen by platform and keeps one shared copy of it. An
 * image that cannot be read leaves the icon empty instead of raising an error, so callers receive
 * a QIcon either way.
 */
#include "client/view/gui/application_icon.hpp"

#include <QPixmap>

#include "client/view/gui/util/qt_strings.hpp"
#include "client/view/gui/util/raii_singleton.hpp"

namespace torvix {

QIcon load_application_icon(Platform platform, const std::filesystem::path& resource_path) {
    QIcon icon;
    switch (platform) {
        case Platform::WINDOWS: {
            const QImage image(path_to_qstring(resource_path / "app-icon.ico"));
            if (!image.isNull()) icon.addPixmap(QPixmap::fromImage(image));
            break;
        }
        case Platform::LINUX:
        case Platform::MACOS: {
            const QImage image(path_to_qstring(resource_path / "app-icon.png"));
            if (image.isNull()) break;
            // Each size is scaled from the full image, not from the previous result, so blur does
            // not add up. The aspect ratio is ignored, which would distort an image that is not
            // square.
            for (const int size : APPLICATION_ICON_SIZES) {
                icon.addPixmap(
                    QPixmap::fromImage(image.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
            }
            break;
        }
        case Platform::UNKNOWN:
            break;
    }
    return icon;
}

const QIcon& application_icon() {
    static RaiiSingleton<QIcon> icon(
        [] { return std::make_unique<QIcon>(load_application_icon(PLATFORM, RESOURCE_PATH)); });
    return icon.instance();
}

}  // namespace torvix
