#pragma once

#include <QByteArray>
#include <QColor>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/database/tease.hpp"
#include "client/database/thumbnail_database.hpp"

namespace torvix::card_list_test {

// A tease numbered from `number`: id 1000 + number, title "Tease {number}", thumbnail key
// "thumb/{number}", rating 2.5, tags "cats" and "dogs".
[[nodiscard]] TeaseFields numbered_tease(int number);

// The bytes of a PNG image of one colour.
[[nodiscard]] QByteArray png_bytes(int width, int height, const QColor& colour = Qt::red);

// The bytes of a JPEG image of one colour (most catalogue thumbnails are JPEGs).
[[nodiscard]] QByteArray jpeg_bytes(int width, int height, const QColor& colour = Qt::red);

// A thumbnail store holding exactly these keys and bytes.
[[nodiscard]] ThumbnailDatabase make_thumbnail_database(const std::vector<std::pair<std::string, QByteArray>>& images);

// `count` numbered teases, each with a small image under its thumbnail key.
struct Catalogue {
    explicit Catalogue(int count);

    std::vector<Tease> list_of_teases;
    ThumbnailDatabase thumbnail_database;
};

}  // namespace torvix::card_list_test
