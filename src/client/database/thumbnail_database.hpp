#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "client/database/padded_buffer.hpp"
#include "client/view/progress_display.hpp"

namespace torvix {

inline constexpr std::int64_t THUMBNAIL_DATABASE_FORMAT = 2;

// Thumbnail key (the image's address) to image bytes: one block holding every image and an index
// of (begin, end) offsets into it. Immutable once loaded; the empty store stands in for a failed
// or skipped load.
class ThumbnailDatabase {
public:
    struct ByteRange {
        std::int64_t begin;
        std::int64_t end;
    };
    using Index = std::map<std::string, ByteRange, std::less<>>;

    ThumbnailDatabase() = default;
    ThumbnailDatabase(PaddedBuffer image_block, Index index)
        : image_block_(std::move(image_block)), index_(std::move(index)) {}

    [[nodiscard]] std::size_t number_of_thumbnails() const { return index_.size(); }

    // The image's bytes, cut out of the block (and at its end) without copying; nothing for an
    // unknown key. A key whose stretch holds no bytes gives an empty view.
    [[nodiscard]] std::optional<std::string_view> try_get_thumbnail_data(std::string_view key) const;

private:
    PaddedBuffer image_block_;
    Index index_;
};

// Loads a thumbnail file: a 4-byte big-endian size N, an xz-compressed JSON index of N bytes,
// then the xz-compressed images back to back. Never fails outward: a problem is written as one
// line to the display's error printer and the result is empty.
[[nodiscard]] ThumbnailDatabase load_thumbnail_database(const std::filesystem::path& path, IProgressDisplay& display,
                                                        const PercentageSlice& slice);

}  // namespace torvix
