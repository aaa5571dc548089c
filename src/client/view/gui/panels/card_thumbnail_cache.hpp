#pragma once

#include <QByteArray>
#include <QCache>
#include <QPixmap>
#include <QString>
#include <string_view>

#include "client/database/thumbnail_database.hpp"

namespace torvix {

// A card's thumbnail: the fitted image, or the placeholder text shown instead of it.
struct CardThumbnail {
    QPixmap image;
    QString placeholder;
};

// Decodes and fits thumbnails only when a card needs one, and keeps the last few: cards are
// made again each time they scroll into view, and a decode costs up to a millisecond or two.
class CardThumbnailCache {
public:
    static constexpr int DEFAULT_CAPACITY = 48;

    explicit CardThumbnailCache(const ThumbnailDatabase& thumbnail_database, int capacity = DEFAULT_CAPACITY);

    // The thumbnail of the key, fitted into a square of `size` logical pixels and decoded at the
    // screen's pixel density, so that it stays sharp on dense screens; "[ None ]" when the
    // database has no bytes for it, "[ Invalid ]" when its bytes are not an image.
    [[nodiscard]] CardThumbnail get(std::string_view key, int size, qreal device_pixel_ratio = 1.0);

    // How many thumbnails were decoded (or failed to decode) so far.
    [[nodiscard]] int decode_count() const { return decode_count_; }
    // How many fitted thumbnails are kept now.
    [[nodiscard]] int cached_count() const { return static_cast<int>(cache_.count()); }

private:
    [[nodiscard]] CardThumbnail decode(std::string_view key, int size, qreal device_pixel_ratio);

    const ThumbnailDatabase& thumbnail_database_;
    QCache<QByteArray, CardThumbnail> cache_;
    int decode_count_ = 0;
};

}  // namespace torvix
