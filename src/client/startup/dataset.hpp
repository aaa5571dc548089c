#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "client/database/catalogue_snapshot_writer.hpp"
#include "client/database/tease.hpp"
#include "client/database/thumbnail_database.hpp"
#include "client/updater/manifest/local_manifest_schema.hpp"
#include "client/view/progress_display.hpp"
#include "common/config/config.hpp"
#include "common/config/config_item.hpp"
#include "common/util/application_file_names.hpp"
#include "common/variables/user_variables.hpp"

namespace torvix {

inline constexpr std::string_view TEASE_DATABASE_FILENAME = "torvix-teases.dat";
inline constexpr std::string_view THUMBNAIL_DATABASE_FILENAME = "torvix-thumbs.dat";

// Everything the main window works on.
struct DataSet {
    // Absent when the manifest could not be loaded.
    std::unique_ptr<ILocalManifest> local_manifest;
    std::unique_ptr<IPersistentConfig> config;
    // Always the application's settings schema.
    const IConfigGroup* config_schema = nullptr;
    std::unique_ptr<IPersistentUserVariables> user_variables;
    // In file order.
    std::vector<Tease> list_of_teases;
    ThumbnailDatabase thumbnail_database;
    // Writes the catalogue snapshot that the load asked for. Declared last: it reads the teases
    // and is waited for before they go.
    CatalogueSnapshotWriter catalogue_snapshot_writer;
};

struct DataSetLoadOptions {
    // Neither data file is opened.
    bool no_load = false;
    // The thumbnail file is left alone when false (tools that never show images).
    bool load_thumbnails = true;
    // Where the files are looked up; empty for the working directory.
    std::filesystem::path directory;
    // The folder of the catalogue snapshot; none: the tease file is always loaded itself and no
    // snapshot is written. The setting can turn the snapshot off as well.
    std::optional<std::filesystem::path> snapshot_directory;
    // A new snapshot starts being written on a thread of its own when loading ends; otherwise
    // the caller writes it through the data set's writer when it suits it.
    bool write_snapshot_in_background = true;
};

// Loads the manifest, settings, variables, teases and thumbnails in that order, reporting to the
// display. Never fails: a piece that cannot be loaded is reported and left empty or default.
[[nodiscard]] DataSet load_dataset(IProgressDisplay& display, bool no_load);
[[nodiscard]] DataSet load_dataset(IProgressDisplay& display, const DataSetLoadOptions& options);

// "{count} teases loaded ranging from {oldest} to {newest}".
[[nodiscard]] std::string get_database_info_one_line(std::span<const Tease> list_of_teases);

// The installed version as the start-up subtitle shows it: "{version}, {YYYY-MM-DD}", or
// "(unknown version)" without a manifest.
[[nodiscard]] std::string get_version_text(const ILocalManifest* local_manifest);

// Loads the local manifest, writing one warning or error line when it is unusable.
[[nodiscard]] std::unique_ptr<ILocalManifest> try_load_local_manifest(const std::filesystem::path& path,
                                                                      IPrinter& warning_printer,
                                                                      IPrinter& error_printer);

}  // namespace torvix
