/*
 * Makes numbered teases and a thumbnail store to go with them, without reading files. Images are
 * encoded in memory, then make_thumbnail_database packs their bytes end to end into one block and
 * records where each key's bytes lie. Catalogue joins the two: it takes each key from the tease it
 * has just stored, so lookups by a tease's thumbnail key find an image.
 */
#include "card_list_test_support.hpp"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <chrono>
#include <cstring>

namespace torvix::card_list_test {

TeaseFields numbered_tease(int number) {
    TeaseFields fields;
    fields.tease_id = 1000 + number;
    // Both id and name follow the number, so differently numbered teases have different authors.
    fields.author = std::make_shared<const Author>(500 + number, "Author " + std::to_string(number), false);
    fields.title = "Tease " + std::to_string(number);
    fields.summary = "The summary of tease " + std::to_string(number);
    fields.thumbnail = "thumb/" + std::to_string(number);
    fields.list_of_tags = {"cats", "dogs"};
    fields.date = std::chrono::sys_days(std::chrono::year{2020} / 1 / 1) + std::chrono::days(number);
    fields.rating = 2.5;
    return fields;
}

namespace {

QByteArray encoded_image(int width, int height, const QColor& colour, const char* format) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Without the format's image plugin the bytes stay empty, which a thumbnail shows as "None".
    if (!image.save(&buffer, format)) ADD_FAILURE() << "cannot encode " << format;
    return bytes;
}

}  // namespace

QByteArray png_bytes(int width, int height, const QColor& colour) {
    return encoded_image(width, height, colour, "PNG");
}

QByteArray jpeg_bytes(int width, int height, const QColor& colour) {
    return encoded_image(width, height, colour, "JPEG");
}

// Sizes are summed first so that the block is allocated once. Ranges are half open: images of 10,
// 0 and 5 bytes get 0 to 10, 10 to 10 and 10 to 15.
ThumbnailDatabase make_thumbnail_database(const std::vector<std::pair<std::string, QByteArray>>& images) {
    std::size_t total = 0;
    for (const auto& [key, bytes] : images) total += static_cast<std::size_t>(bytes.size());
    PaddedBuffer block(total);
    ThumbnailDatabase::Index index;
    std::size_t offset = 0;
    for (const auto& [key, bytes] : images) {
        if (!bytes.isEmpty()) {
            std::memcpy(block.data() + offset, bytes.constData(), static_cast<std::size_t>(bytes.size()));
        }
        const auto begin = static_cast<std::int64_t>(offset);
        offset += static_cast<std::size_t>(bytes.size());
        // A repeated key keeps the range of its last image; the earlier bytes stay in the block
        // without an entry.
        index[key] = ThumbnailDatabase::ByteRange{begin, static_cast<std::int64_t>(offset)};
    }
    block.set_size(offset);
    return ThumbnailDatabase(std::move(block), std::move(index));
}

Catalogue::Catalogue(int count) {
    std::vector<std::pair<std::string, QByteArray>> images;
    // The image is encoded once, and the copies in the list share its bytes through QByteArray's
    // implicit sharing.
    const QByteArray image = png_bytes(40, 30);
    list_of_teases.reserve(static_cast<std::size_t>(count));
    for (int number = 1; number <= count; ++number) {
        list_of_teases.emplace_back(numbered_tease(number));
        images.emplace_back(list_of_teases.back().thumbnail(), image);
    }
    thumbnail_database = make_thumbnail_database(images);
}

}  // namespace torvix::card_list_test
