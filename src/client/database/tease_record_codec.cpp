/*
 * Turns teases into a binary record form and back, with authors kept in a separate table that
 * records refer to by index. The encoder fills that table as a side effect of encode, so
 * encode_authors gives the full table only after the last tease. The decoder needs it the other
 * way round: decode_authors must run before the first decode, which looks its author up there.
 * Records carry no field tags, so the order of the puts in encode and of the gets in decode is the
 * format itself, and both must change together.
 */
#include "client/database/tease_record_codec.hpp"

#include <bit>

namespace torvix {

namespace {

// The smallest encoded size of a text and of a page, to check counts against what is left.
constexpr std::size_t MIN_TEXT_SIZE = sizeof(std::uint64_t);
// The id takes 8 bytes, the name at least 8 and the flag 1, so no author is smaller than 17 bytes.
constexpr std::size_t MIN_AUTHOR_SIZE = sizeof(std::int64_t) + MIN_TEXT_SIZE + 1;

void encode_texts(const std::vector<std::string>& texts, SnapshotByteSink& sink) {
    sink.put<std::uint64_t>(texts.size());
    for (const std::string& text : texts) sink.put_text(text);
}

// The vector is created at its full length before any text is read, so the count is first checked
// against the bytes left, at 8 bytes or more for each text.
std::vector<std::string> decode_texts(SnapshotByteSource& source) {
    std::vector<std::string> texts(source.get_count(MIN_TEXT_SIZE));
    for (std::string& text : texts) text = source.get_text();
    return texts;
}

// Looks the byte up among the declared members instead of casting it, so a number that belongs to
// no TeaseType is reported as damage and does not become an invalid enum value.
TeaseType decode_tease_type(std::uint8_t raw) {
    for (const auto& member : EnumDescription<TeaseType>::MEMBERS) {
        if (static_cast<std::uint8_t>(member.member) == raw) return member.member;
    }
    SnapshotByteSource::throw_damaged();
}

bool decode_flag(std::uint8_t raw) {
    if (raw > 1) SnapshotByteSource::throw_damaged();
    return raw == 1;
}

// Reads a size pair for each page, then one block in which every page's reference is directly
// followed by its text. With the pairs (2, 5) and (3, 0) the block must hold 10 bytes: the first
// page takes 2 and 5 of them, the second the last 3 and has an empty text.
TeasePageList decode_pages(SnapshotByteSource& source) {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> list_of_sizes(source.get_count(2 * sizeof(std::uint32_t)));
    std::uint64_t byte_count = 0;
    for (auto& [ref_size, text_size] : list_of_sizes) {
        ref_size = source.get<std::uint32_t>();
        text_size = source.get<std::uint32_t>();
        // Widening one operand first makes the addition run in 64 bits; two 32-bit sizes could
        // otherwise wrap and yield a wrong total.
        byte_count += std::uint64_t{ref_size} + text_size;
    }
    std::string_view block = source.get_text();
    // An exact match guarantees that the cuts below stay inside the block and leave no bytes over.
    if (block.size() != byte_count) SnapshotByteSource::throw_damaged();
    TeasePageListBuilder builder;
    builder.reserve(list_of_sizes.size(), block.size());
    for (const auto& [ref_size, text_size] : list_of_sizes) {
        builder.add(block.substr(0, ref_size), block.substr(ref_size, text_size));
        // Dropping the finished page lets the next one start at offset 0 again.
        block.remove_prefix(std::size_t{ref_size} + text_size);
    }
    return builder.build();
}

}  // namespace

void TeaseRecordEncoder::encode(const Tease& tease, SnapshotByteSink& sink) {
    const Author* author = &tease.author();
    // The proposed index is the table's current length, so it equals the position that push_back
    // then fills; an author seen before keeps the old index. Teases by A, B and A get 0, 1 and 0.
    // Authors are told apart by address, not by id, and the pointers are not owned, so the Author
    // objects must stay alive until encode_authors has run.
    const auto [place, added] = map_of_author_to_index_.try_emplace(author, list_of_authors_.size());
    if (added) list_of_authors_.push_back(author);

    sink.put<std::int64_t>(tease.tease_id());
    sink.put<std::uint64_t>(place->second);
    sink.put<std::uint8_t>(static_cast<std::uint8_t>(tease.tease_type()));
    sink.put_text(tease.title());
    sink.put_text(tease.summary());
    sink.put_text(tease.thumbnail());
    encode_texts(tease.list_of_tags(), sink);
    sink.put<std::int32_t>(static_cast<int>(tease.date().year()));
    sink.put<std::uint8_t>(static_cast<std::uint8_t>(static_cast<unsigned>(tease.date().month())));
    sink.put<std::uint8_t>(static_cast<std::uint8_t>(static_cast<unsigned>(tease.date().day())));
    // The bits, so that every rating (also a NaN's payload) reads back exactly.
    sink.put<std::uint64_t>(std::bit_cast<std::uint64_t>(tease.rating()));
    // The sizes of every page, then the page list's text block as it is.
    sink.put<std::uint64_t>(tease.list_of_pages().size());
    for (const TeasePage& page : tease.list_of_pages()) {
        sink.put<std::uint32_t>(static_cast<std::uint32_t>(page.page_ref().size()));
        sink.put<std::uint32_t>(static_cast<std::uint32_t>(page.text().size()));
    }
    sink.put_text(tease.list_of_pages().text_block());
    sink.put<std::int64_t>(tease.count_of_images());
    sink.put<std::int64_t>(tease.count_of_unique_images());
    sink.put<std::int64_t>(tease.count_of_audio());
    sink.put<std::int64_t>(tease.count_of_unique_audio());
    sink.put<std::int64_t>(tease.word_count());
    sink.put<std::uint8_t>(tease.is_deleted() ? 1 : 0);
}

// The rows go out in list order because their position is the index already written into the
// records; sorting them here would give teases the wrong authors.
void TeaseRecordEncoder::encode_authors(SnapshotByteSink& sink) const {
    sink.put<std::uint64_t>(list_of_authors_.size());
    for (const Author* author : list_of_authors_) {
        sink.put<std::int64_t>(author->author_id());
        sink.put_text(author->name());
        sink.put<std::uint8_t>(author->has_gone() ? 1 : 0);
    }
}

void TeaseRecordDecoder::decode_authors(SnapshotByteSource& source) {
    const std::size_t count = source.get_count(MIN_AUTHOR_SIZE);
    // Clearing first makes a repeated call replace the table, so that indices count from the start
    // of the newest one.
    list_of_authors_.clear();
    list_of_authors_.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const auto author_id = source.get<std::int64_t>();
        std::string name(source.get_text());
        const bool has_gone = decode_flag(source.get<std::uint8_t>());
        list_of_authors_.push_back(std::make_shared<const Author>(author_id, std::move(name), has_gone));
    }
}

Tease TeaseRecordDecoder::decode(SnapshotByteSource& source) const {
    TeaseFields fields;
    fields.tease_id = source.get<std::int64_t>();
    const auto author_index = source.get<std::uint64_t>();
    // The index is compared in its full 64 bits before it is narrowed to size_t. With three
    // authors 0 to 2 pass, and with an empty table every tease is refused.
    if (author_index >= list_of_authors_.size()) SnapshotByteSource::throw_damaged();
    fields.author = list_of_authors_[static_cast<std::size_t>(author_index)];
    fields.tease_type = decode_tease_type(source.get<std::uint8_t>());
    fields.title = source.get_text();
    fields.summary = source.get_text();
    fields.thumbnail = source.get_text();
    fields.list_of_tags = decode_texts(source);
    const auto year = source.get<std::int32_t>();
    const auto month = source.get<std::uint8_t>();
    const auto day = source.get<std::uint8_t>();
    fields.date = std::chrono::year_month_day{std::chrono::year{year}, std::chrono::month{month},
                                              std::chrono::day{day}};
    // Mirrors the bit_cast in encode: the 64 bits are taken over unchanged, with no numeric
    // conversion.
    fields.rating = std::bit_cast<double>(source.get<std::uint64_t>());
    fields.list_of_pages = decode_pages(source);
    fields.count_of_images = source.get<std::int64_t>();
    fields.count_of_unique_images = source.get<std::int64_t>();
    fields.count_of_audio = source.get<std::int64_t>();
    fields.count_of_unique_audio = source.get<std::int64_t>();
    fields.word_count = source.get<std::int64_t>();
    fields.is_deleted = decode_flag(source.get<std::uint8_t>());
    return Tease(std::move(fields));
}

}  // namespace torvix
