#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "client/database/file_identity.hpp"
#include "client/database/snapshot_bytes.hpp"
#include "client/database/tease.hpp"
#include "client/database/tease_record_codec.hpp"
#include "common/system/native_file.hpp"

namespace torvix {

// Raised to a new number whenever the byte form of a snapshot or of a tease record changes;
// a snapshot of any other number is ignored and written again.
inline constexpr std::uint32_t CATALOGUE_SNAPSHOT_VERSION = 2;

// A line that loading the tease file wrote, kept so that a load from the snapshot writes it again.
struct LoggedLine {
    enum class Level : std::uint8_t { WARNING = 1, ERROR = 2 };
    Level level = Level::WARNING;
    std::string text;

    bool operator==(const LoggedLine&) const = default;
};

// What a snapshot was made from and what loading it wrote, besides the teases.
struct CatalogueSnapshotContent {
    FileIdentity source;
    std::vector<LoggedLine> list_of_lines;
};

// Writes the teases of a tease file, in LZ4-compressed blocks with an XXH3 checksum each and a
// checked table of contents. The file appears whole or not at all (a private temporary file
// renamed into place); missing folders are made private to the user. Throws
// CatalogueSnapshotError with the reason.
void write_catalogue_snapshot(const std::filesystem::path& path, const CatalogueSnapshotContent& content,
                              std::span<const Tease> teases);

// The temporary files that snapshot writes killed mid-way left in the folder: regular files of
// the user named ".teases-{16 hex digits}.snapshot.XXXXXX", last changed at least `minimum_age`
// ago (a younger one may be a write still going on in another instance).
[[nodiscard]] std::vector<std::filesystem::path> find_stale_snapshot_temporaries(
    const std::filesystem::path& directory, std::chrono::seconds minimum_age);

// What the system says of an opened snapshot file.
struct SnapshotFileStatus {
    bool is_regular_file = false;
    std::uint32_t owner_id = 0;
    // The permission bits.
    std::uint32_t mode = 0;
};

// Why a snapshot file must not be read by the user `user_id`: not a regular file, owned by
// someone else, or writable by others than its owner (a cache folder may be shared). Nothing
// when it may be read.
[[nodiscard]] std::optional<std::string> try_find_distrust_of_snapshot(const SnapshotFileStatus& status,
                                                                       std::uint32_t user_id);

// An open snapshot whose table of contents has been checked; the teases are read on request.
class CatalogueSnapshotReader {
public:
    // Throws CatalogueSnapshotError: "not found", the reasons of try_find_distrust_of_snapshot
    // (for the effective user), "cut short", "damaged", "not a catalogue snapshot", "format
    // version {n} is not {expected}", or the system's reason.
    explicit CatalogueSnapshotReader(const std::filesystem::path& path);
    // The same, trusting only files of the user `user_id`.
    CatalogueSnapshotReader(const std::filesystem::path& path, std::uint32_t user_id);
    CatalogueSnapshotReader(const CatalogueSnapshotReader&) = delete;
    CatalogueSnapshotReader& operator=(const CatalogueSnapshotReader&) = delete;
    ~CatalogueSnapshotReader();

    [[nodiscard]] const CatalogueSnapshotContent& content() const { return content_; }

    // Every tease in order, read on two threads where the machine has them, telling 0 to 100 of
    // the work done; throws CatalogueSnapshotError when a block turns out damaged.
    [[nodiscard]] std::vector<Tease> read_teases(const std::function<void(int)>& progress);

private:
    struct Block {
        std::uint64_t offset = 0;
        std::uint64_t packed_size = 0;
        std::uint64_t raw_size = 0;
        std::uint64_t tease_count = 0;
        std::uint64_t hash = 0;
    };

    // Scratch space of one reading thread.
    struct BlockBuffers {
        std::string packed;
        std::string raw;
    };

    [[nodiscard]] std::vector<Tease> read_block(const Block& block, BlockBuffers& buffers) const;
    void read_at(std::uint64_t offset, char* data, std::size_t count) const;
    void read_table_of_contents(std::uint64_t file_size);

    NativeFile file_;
    CatalogueSnapshotContent content_;
    TeaseRecordDecoder decoder_;
    std::uint64_t tease_count_ = 0;
    std::vector<Block> list_of_blocks_;
};

}  // namespace torvix
