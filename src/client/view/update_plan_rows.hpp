#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/updater/update_strategy.hpp"

namespace torvix {

// One row of the table of what an update does to each file.
struct FileAnalysisRow {
    std::string type;
    std::string file;
    std::string status;
    std::string action;
    // Both empty when nothing is downloaded for the file.
    std::string size_number;
    std::string size_unit;

    bool operator==(const FileAnalysisRow&) const = default;
};

// One row of the table of files saved before an update.
struct BackupFileRow {
    std::string type;
    std::string file;

    bool operator==(const BackupFileRow&) const = default;
};

// One release of the table of releases and change logs.
struct ReleaseRow {
    const IVersion* version = nullptr;
    // A release that the update brings, rather than one already had or left behind.
    bool is_newer = false;
    std::string version_text;
    std::string date_text;
};

// One row of the table of variants on offer.
struct VariantRow {
    std::string name;
    std::string summary;
    // "Current", "Selected" or empty.
    std::string status;
    bool offers_switch = false;

    bool operator==(const VariantRow&) const = default;
};

// Core files (new, changed, missing, redundant, unchanged), then configuration files (renamed,
// redundant, kept, new), each group in the plan's order.
[[nodiscard]] std::vector<FileAnalysisRow> file_analysis_rows(const UpdateStrategy& strategy);

// Core files, then configuration files, then files that new core files would overwrite.
[[nodiscard]] std::vector<BackupFileRow> backup_file_rows(const UpdateStrategy& strategy);

// The newer releases, then the previous ones, each group newest first by date and then by
// version number.
[[nodiscard]] std::vector<ReleaseRow> release_rows(const UpdateStrategy& strategy);

// Every variant of the manifest in document order, marked against the installed variant and
// the one the user asked for.
[[nodiscard]] std::vector<VariantRow> variant_rows(const IVersionManifest& version_manifest,
                                                   std::string_view installed_variant_name,
                                                   const std::optional<std::string>& requested_variant_name);

}  // namespace torvix
