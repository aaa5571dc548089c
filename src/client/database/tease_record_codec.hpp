#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "client/database/snapshot_bytes.hpp"
#include "client/database/tease.hpp"

namespace torvix {

// Writes teases in the snapshot's record form. Authors are written once, in a table of their
// own, and teases name them by their place in it, so that teases of one author share one record
// again when they are read back.
class TeaseRecordEncoder {
public:
    // Every field of the tease; its author joins the table on first sight.
    void encode(const Tease& tease, SnapshotByteSink& sink);
    // The table of every author named so far, in order of first sight.
    void encode_authors(SnapshotByteSink& sink) const;

private:
    std::unordered_map<const Author*, std::uint64_t> map_of_author_to_index_;
    std::vector<const Author*> list_of_authors_;
};

// Reads what TeaseRecordEncoder wrote; anything out of place throws CatalogueSnapshotError.
class TeaseRecordDecoder {
public:
    // Reads the authors' table; before any tease.
    void decode_authors(SnapshotByteSource& source);
    [[nodiscard]] Tease decode(SnapshotByteSource& source) const;

private:
    std::vector<std::shared_ptr<const Author>> list_of_authors_;
};

}  // namespace torvix
