#include "client/database/thumbnail_database.hpp"

#include <algorithm>
#include <limits>
#include <unordered_map>
#include <vector>

#include "client/database/database_load_error.hpp"
#include "client/database/json_database_document.hpp"
#include "client/database/json_node_reader.hpp"
#include "client/database/whole_file_reader.hpp"
#include "client/database/xz_decompressor.hpp"
#include "common/output/print/print_timed_activity.hpp"
#include "common/util/quote.hpp"

namespace torvix {

namespace ondemand = simdjson::ondemand;

namespace {

// One member of the index; sizes are checked when the images are assembled.
struct IndexEntry {
    std::string key;
    JsonNode size;
};

// The members of "idx" in order; a repeated key replaces the earlier value in its place, as a
// reader keeping the last value of a name would.
std::vector<IndexEntry> read_index_entries(ondemand::value index_value) {
    std::vector<IndexEntry> entries;
    std::unordered_map<std::string, std::size_t> position_of_key;
    for (auto field_result : take_json(index_value.get_object())) {
        ondemand::field field = take_json(std::move(field_result));
        std::string key = read_json_key(field);
        JsonNode size = read_json_node(field.value());
        const auto [existing, inserted] = position_of_key.try_emplace(key, entries.size());
        if (inserted) {
            entries.push_back(IndexEntry{std::move(key), std::move(size)});
        } else {
            entries[existing->second].size = std::move(size);
        }
    }
    return entries;
}

// Both are at least 0.
std::int64_t saturating_add(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return std::numeric_limits<std::int64_t>::max();
}

PaddedBuffer unpack(std::string_view bytes, unsigned thread_count = 1) {
    try {
        return decompress_xz(bytes, thread_count);
    } catch (const UnpackError& error) {
        throw DatabaseLoadError(std::string{"Unpack failed: "} + error.what());
    }
}

ThumbnailDatabase load_steps(const std::filesystem::path& path, IProgressDisplay& display,
                             const PercentageSlice& slice) {
    IPrinter& printer = display.normal_printer();

    display.set_activity_text("Read");
    PaddedBuffer file;
    std::size_t index_size = 0;
    {
        PrintTimedActivity timer(printer, "  Read", "     : ");
        std::string reason;
        auto bytes = try_read_whole_file(path, reason);
        if (!bytes) throw DatabaseLoadError("File access error: " + reason);
        file = std::move(*bytes);
        for (std::size_t i = 0; i < 4 && i < file.size(); ++i) {
            index_size = (index_size << 8) | static_cast<std::uint8_t>(file.data()[i]);
        }
    }
    const std::size_t index_start = std::min<std::size_t>(4, file.size());
    const std::size_t images_start = std::min(file.size(), index_start + index_size);
    slice.set_progress_percentage(10);

    display.set_activity_text("Unpack index");
    PaddedBuffer index_json;
    {
        PrintTimedActivity timer(printer, "  Unpack", "   : ");
        // An index size past the end of the file means the packed index is cut short (reading on
        // would take the image stream for a continuation of the index).
        if (index_start + index_size > file.size()) {
            throw DatabaseLoadError(std::string{"Unpack failed: "} + std::string{UNPACK_CUT_SHORT_REASON});
        }
        index_json = unpack(file.view().substr(index_start, images_start - index_start));
    }
    slice.set_progress_percentage(12);

    display.set_activity_text("Parse index");
    JsonDatabaseDocument document(index_json);
    {
        PrintTimedActivity timer(printer, "  Parse", "    : ");
        document.parse();
    }
    document.check_format(THUMBNAIL_DATABASE_FORMAT);
    document.check_object_member("idx", "index");
    std::vector<IndexEntry> entries;
    try {
        document.visit_member("idx", [&](ondemand::value value) { entries = read_index_entries(value); });
    } catch (const JsonDecodeError& error) {
        throw DatabaseLoadError(std::string{"JSON decode error: "} + error.what());
    }
    slice.set_progress_percentage(13);

    display.set_activity_text("Unpack images");
    PaddedBuffer image_block;
    {
        PrintTimedActivity timer(printer, "  Unpack", "   : ");
        // Images hardly compress and so unpack slowly; the tease file is loaded by now and the
        // other core idle, so their blocks are unpacked two at a time.
        image_block = unpack(file.view().substr(images_start), 2);
    }
    file.release();
    slice.set_progress_percentage(99);

    display.set_activity_text("Assemble images");
    ThumbnailDatabase::Index index;
    {
        PrintTimedActivity timer(printer, "  Assemble", " : ");
        std::int64_t offset = 0;
        for (IndexEntry& entry : entries) {
            if (entry.size.type() != JsonNode::Type::INTEGER) {
                throw DatabaseLoadError("Database thumbnail value type " + in_quotes(entry.size.type_name()) +
                                        " is not an integer");
            }
            // A negative size or one beyond 64 bits would put every later image in the wrong place.
            if (entry.size.is_out_of_range() || entry.size.integer_value() < 0) {
                throw DatabaseLoadError("Database thumbnail value " + in_quotes(entry.size.text()) + " for key " +
                                        in_quotes(entry.key) + " is out of range");
            }
            // Sums past the 64-bit range stay at its end, where a lookup finds no bytes.
            const std::int64_t end = saturating_add(offset, entry.size.integer_value());
            index.insert_or_assign(std::move(entry.key), ThumbnailDatabase::ByteRange{offset, end});
            offset = end;
        }
    }
    slice.set_progress_percentage(100);
    return ThumbnailDatabase{std::move(image_block), std::move(index)};
}

}  // namespace

std::optional<std::string_view> ThumbnailDatabase::try_get_thumbnail_data(std::string_view key) const {
    const auto found = index_.find(key);
    if (found == index_.end()) return std::nullopt;
    const auto block_size = static_cast<std::int64_t>(image_block_.size());
    const std::int64_t begin = std::clamp<std::int64_t>(found->second.begin, 0, block_size);
    const std::int64_t end = std::clamp<std::int64_t>(found->second.end, begin, block_size);
    return std::string_view{image_block_.data() + begin, static_cast<std::size_t>(end - begin)};
}

ThumbnailDatabase load_thumbnail_database(const std::filesystem::path& path, IProgressDisplay& display,
                                          const PercentageSlice& slice) {
    display.set_activity_category("Thumbnails");
    PrintTimedActivity timer(display.normal_printer(), "Load thumbnails\n", "Load completed: ");
    try {
        return load_steps(path, display, slice);
    } catch (const simdjson::simdjson_error& error) {
        // A parser fault that escaped the checks above still reads as one.
        display.error_printer().writeln(std::string{"JSON decode error: "} + error.what());
    } catch (const std::exception& error) {
        // A damaged or missing file must never stop start-up: report it and go on without images.
        display.error_printer().writeln(error.what());
    }
    return ThumbnailDatabase{};
}

}  // namespace torvix
