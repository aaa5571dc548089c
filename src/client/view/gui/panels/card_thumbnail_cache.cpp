/*
 * Supplies cards with thumbnails fitted to their box, from a bounded cache in front of the
 * database. A miss is decoded, scaled and stored. Placeholders are stored too, so a missing or
 * broken image is not tried again while its entry lasts.
 */
#include "client/view/gui/panels/card_thumbnail_cache.hpp"

#include <algorithm>

#include <QImage>

#include "client/view/gui/util/resize_image_to_fit.hpp"

namespace torvix {

namespace {

QString placeholder_text(const char* error_text) {
    return QStringLiteral("[ %1 ]").arg(QLatin1String(error_text));
}

}  // namespace

CardThumbnailCache::CardThumbnailCache(const ThumbnailDatabase& thumbnail_database, int capacity)
    : thumbnail_database_(thumbnail_database), cache_(capacity) {}

CardThumbnail CardThumbnailCache::get(std::string_view key, int size, qreal device_pixel_ratio) {
    // The size and density are part of the key so that a different box or screen never gets a
    // wrongly fitted image.
    QByteArray cache_key = QByteArray::number(size) + ' ' + QByteArray::number(device_pixel_ratio) + ' ' +
                           QByteArray(key.data(), static_cast<qsizetype>(key.size()));
    // Copied out at once, as the cache owns the object and may delete it at a later insert.
    if (const CardThumbnail* cached = cache_.object(cache_key)) return *cached;
    CardThumbnail thumbnail = decode(key, size, device_pixel_ratio);
    // The cache takes ownership and may drop the new entry straight away if it has no room, so the
    // local copy is what gets returned. With the default cost of 1, the capacity counts
    // thumbnails.
    cache_.insert(std::move(cache_key), new CardThumbnail(thumbnail));
    return thumbnail;
}

CardThumbnail CardThumbnailCache::decode(std::string_view key, int size, qreal device_pixel_ratio) {
    ++decode_count_;
    const std::optional<std::string_view> bytes = thumbnail_database_.try_get_thumbnail_data(key);
    if (!bytes || bytes->empty()) return {QPixmap(), placeholder_text("None")};
    QImage image;
    if (!image.loadFromData(reinterpret_cast<const uchar*>(bytes->data()), static_cast<int>(bytes->size()))) {
        return {QPixmap(), placeholder_text("Invalid")};
    }
    // A size of 100 at a ratio of 1.5 is fitted into 150 device pixels; the ratio set on the
    // pixmap then makes it take up 100 logical ones. At least 1 pixel is kept for tiny sizes.
    const int device_size = std::max(1, qRound(size * device_pixel_ratio));
    QPixmap fitted = QPixmap::fromImage(resize_image_to_fit(image, Size{device_size, device_size}));
    fitted.setDevicePixelRatio(device_pixel_ratio);
    return {fitted, QString()};
}

}  // namespace torvix
