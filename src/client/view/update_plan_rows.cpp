/*
 * Turns an update strategy and a version manifest into rows of text for the tables of files,
 * backups, releases and variants. The file and backup functions walk the strategy's lists and
 * append a row for each entry, so the order of the loops is the order of the table. Release rows
 * are sorted first and keep pointers to the strategy's versions, which must outlive them. Variant
 * rows come from the manifest, each name compared with the installed and the requested one.
 */
#include "client/view/update_plan_rows.hpp"

#include <algorithm>
#include <cstdint>

#include "client/updater/manifest/schema_path.hpp"
#include "common/util/iso_date.hpp"
#include "common/util/number_text.hpp"

namespace torvix {

namespace {

constexpr std::string_view CORE = "Core";
constexpr std::string_view CONFIG = "Config";

// Makes the row of a core file to be fetched. Its size is looked up in the asset register by the
// file's digest; without an entry there, the number reads "unknown" and the unit stays empty.
FileAnalysisRow acquired_file_row(const ICoreFile& file, std::string_view status, std::string_view action,
                                  const IAssetRegister& asset_register) {
    FileAnalysisRow row{std::string(CORE), path_text(file.filename()), std::string(status), std::string(action), {}, {}};
    if (const IAsset* asset = asset_register.assets().try_get(file.digest())) {
        // A negative size counts as 0, because the cast to unsigned would turn -1 into
        // 18446744073709551615.
        const UnitSize size = unit_size(static_cast<std::uint64_t>(std::max<std::int64_t>(asset->size(), 0)));
        row.size_number = size.number;
        row.size_unit = size.unit;
    } else {
        row.size_number = "unknown";
    }
    return row;
}

FileAnalysisRow plain_row(std::string_view type, const std::filesystem::path& file, std::string_view status,
                          std::string action) {
    return {std::string(type), path_text(file), std::string(status), std::move(action), {}, {}};
}

// Appends to the rows already present, so the sort here settles the order within a group and the
// caller settles the order of the groups.
void add_release_group(std::vector<ReleaseRow>& rows, const std::vector<const IVersion*>& versions, bool is_newer) {
    // Only this copy of the pointers is sorted; the strategy's own list keeps its order.
    std::vector<const IVersion*> sorted = versions;
    // On equal dates the higher version number goes first: 1.2 and 1.3 of the same day are listed
    // as 1.3, 1.2. Entries equal in both keep their order in the list.
    std::stable_sort(sorted.begin(), sorted.end(), [](const IVersion* first, const IVersion* second) {
        if (first->date() != second->date()) return first->date() > second->date();
        return first->number() > second->number();
    });
    for (const IVersion* version : sorted) {
        rows.push_back({version, is_newer, version->number().text(), format_iso_date(version->date())});
    }
}

}  // namespace

std::vector<FileAnalysisRow> file_analysis_rows(const UpdateStrategy& strategy) {
    std::vector<FileAnalysisRow> rows;
    const CoreFileChanges& core = strategy.core_file_changes;
    // Dereferenced before the lists are looked at, so the strategy must carry a register even when
    // there is nothing to acquire.
    const IAssetRegister& register_ = *strategy.asset_register;
    for (const ICoreFile* file : core.list_of_new_files_to_acquire) {
        rows.push_back(acquired_file_row(*file, "New", "Acquire", register_));
    }
    for (const ICoreFile* file : core.list_of_changed_files_to_acquire) {
        rows.push_back(acquired_file_row(*file, "Changed", "Acquire", register_));
    }
    for (const ICoreFile* file : core.list_of_missing_files_to_acquire) {
        rows.push_back(acquired_file_row(*file, "Missing", "Reacquire", register_));
    }
    for (const auto& file : core.list_of_files_that_are_deprecated) {
        rows.push_back(plain_row(CORE, file, "Redundant", "Delete"));
    }
    for (const ICoreFile* file : core.list_of_unchanged_files) {
        rows.push_back(plain_row(CORE, file->filename(), "Unchanged", "None"));
    }
    const ConfigFileChanges& config = strategy.config_file_changes;
    for (const FileRename& rename : config.list_of_files_to_rename) {
        rows.push_back(plain_row(CONFIG, rename.original_filename, "Renamed",
                                 "Rename to " + path_text(rename.new_filename)));
    }
    for (const auto& file : config.list_of_files_that_are_deprecated) {
        rows.push_back(plain_row(CONFIG, file, "Redundant", "Delete"));
    }
    for (const auto& file : config.list_of_files_to_leave) rows.push_back(plain_row(CONFIG, file, "Relevant", "None"));
    // Configuration rows carry no size, and a new file here has the action "None", unlike a new
    // core file, which is acquired.
    for (const auto& file : config.list_of_new_files) rows.push_back(plain_row(CONFIG, file, "New", "None"));
    return rows;
}

std::vector<BackupFileRow> backup_file_rows(const UpdateStrategy& strategy) {
    std::vector<BackupFileRow> rows;
    const BackupFileSet& backup = strategy.backup_file_set;
    const auto add = [&rows](std::string_view type, const std::vector<std::filesystem::path>& files) {
        for (const auto& file : files) rows.push_back({std::string(type), path_text(file)});
    };
    add(CORE, backup.list_of_core_files_to_backup);
    add(CONFIG, backup.list_of_config_files_to_backup);
    add("Unknown", backup.list_of_clobbered_files_to_backup);
    return rows;
}

std::vector<ReleaseRow> release_rows(const UpdateStrategy& strategy) {
    std::vector<ReleaseRow> rows;
    add_release_group(rows, strategy.list_of_newer_versions, true);
    add_release_group(rows, strategy.list_of_previous_versions, false);
    return rows;
}

std::vector<VariantRow> variant_rows(const IVersionManifest& version_manifest, std::string_view installed_variant_name,
                                     const std::optional<std::string>& requested_variant_name) {
    // A request for the installed variant counts as no request, so that variant is marked
    // "Current" and offers no switch.
    const bool another_is_requested = requested_variant_name && *requested_variant_name != installed_variant_name;
    std::vector<VariantRow> rows;
    for (const auto& [name, variant] : version_manifest.variants()) {
        // Each row starts without a status and with a switch on offer; the branches below alter it
        // for the installed and the requested variant.
        VariantRow row{name, variant.summary(), {}, true};
        if (name == installed_variant_name) {
            row.status = "Current";
            // With A installed and B requested, A is "Current" and offers the way back, B is
            // "Selected" and offers nothing, and C keeps the starting values.
            row.offers_switch = another_is_requested;
        } else if (another_is_requested && name == *requested_variant_name) {
            row.status = "Selected";
            row.offers_switch = false;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace torvix
