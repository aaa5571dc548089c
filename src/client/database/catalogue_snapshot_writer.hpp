#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "client/database/catalogue_snapshot_file.hpp"

namespace torvix {

// A snapshot that a load from the tease file calls for. The file is identified again when the
// snapshot is written (after loading, off the critical path), and nothing is written when its
// stamp is no longer the one it had when it was loaded.
struct PendingCatalogueSnapshot {
    std::filesystem::path snapshot_path;
    std::filesystem::path tease_file_path;
    FileStamp stamp_when_loaded;
    // Known already when a snapshot had to be checked against the file.
    std::optional<FileIdentity> identity;
    std::vector<LoggedLine> list_of_lines;
};

// Writes the snapshot of a load, at once or on a thread of its own. The teases are borrowed:
// they must stay in place until the writer has finished or is destroyed, which waits for it.
class CatalogueSnapshotWriter {
public:
    CatalogueSnapshotWriter();
    explicit CatalogueSnapshotWriter(PendingCatalogueSnapshot pending);
    CatalogueSnapshotWriter(CatalogueSnapshotWriter&&) noexcept;
    CatalogueSnapshotWriter& operator=(CatalogueSnapshotWriter&&) noexcept;
    ~CatalogueSnapshotWriter();

    // Whether a snapshot waits to be written.
    [[nodiscard]] bool is_pending() const;

    // Writes now; false, with the reason, when it could not be written. Nothing is left pending.
    bool try_write(std::span<const Tease> teases, std::string& error);
    // Starts writing on a thread of its own; nothing when nothing is pending.
    void start_writing(std::span<const Tease> teases);
    // Waits for a write started in the background; the reason it failed, if it did.
    std::optional<std::string> wait();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace torvix
