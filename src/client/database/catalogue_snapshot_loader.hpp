#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "client/database/catalogue_snapshot_writer.hpp"
#include "client/database/tease.hpp"
#include "client/view/progress_display.hpp"

namespace torvix {

struct SnapshotTeaseLoad {
    std::vector<Tease> teases;
    // Set when the teases came from the tease file and a snapshot of them should be written.
    std::optional<PendingCatalogueSnapshot> pending_snapshot;
};

// Where the snapshot of a tease file lives: one file per tease file path.
[[nodiscard]] std::filesystem::path catalogue_snapshot_path(const std::filesystem::path& snapshot_directory,
                                                            const std::filesystem::path& absolute_tease_file_path);

// Loads the teases from the snapshot in the folder when it was made from this very tease file,
// writing the lines that loading the file wrote. Otherwise writes one line saying why the
// snapshot was not used, loads the tease file as ever and asks for a snapshot when that load
// succeeded. Never fails outward, like the tease file's own loader.
[[nodiscard]] SnapshotTeaseLoad load_teases_through_snapshot(const std::filesystem::path& path,
                                                             const std::filesystem::path& snapshot_directory,
                                                             IProgressDisplay& display, const PercentageSlice& slice);

}  // namespace torvix
