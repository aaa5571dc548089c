#pragma once

#include <ctime>
#include <filesystem>
#include <memory>
#include <stop_token>
#include <string>

#include "client/updater/restart_actions.hpp"
#include "client/updater/temp_directory.hpp"
#include "client/updater/update_strategy.hpp"
#include "common/internet/url_scraper.hpp"
#include "common/output/print/printer.hpp"
#include "common/util/torvix_error.hpp"

namespace torvix {

class PrepareUpdateError : public TorvixError {
public:
    using TorvixError::TorvixError;
};

inline constexpr std::string_view UPDATE_SEQUENCE_FILENAME = "update_sequence.json";
// Holds the path of the update's backup archive.
inline constexpr std::string_view BACKUP_ARCHIVE_NOTE_FILENAME = "backup_archive.txt";
inline constexpr std::string_view TEMP_APPLICATION_PREFIX = "torvix-update-";

struct PrepareUpdateArguments {
    const UpdateStrategy& update_strategy;
    // The configured backup directory, under the plan's root directory.
    std::filesystem::path backup_directory;
    // Local date and time at which the preparation was started; names the backup archive.
    std::tm time_stamp{};
    std::string update_directory_url;
    const IAssetRegister& asset_register;
    ITempDirectory& temp_directory;
    const IUrlScraperFactory& scraper_factory;
    IPrinter& printer;
    // How the returned action will start the temporary copy.
    RestartSettings restart_settings{};
    // A stop requested here ends the download in progress soon after, and the preparation.
    std::stop_token stop_token{};
};

// The line of a preparation that a requested stop ended between its steps.
inline constexpr std::string_view PREPARATION_CANCELLED_MESSAGE = "Preparation cancelled";

// Downloads and checks the assets into the temporary directory (streamed to their files, never
// held whole, and refused beforehand when the disk has no room for them), backs up the files that the
// update will overwrite or delete, writes the update sequence and a copy of the running
// program beside it, and returns the action that starts that copy. The installation itself
// is left untouched. Throws PrepareUpdateError; a failed preparation destroys the temporary
// directory (its downloads are of no further use).
std::unique_ptr<RestartToPerformUpdateAction> prepare_update(const PrepareUpdateArguments& arguments);

// The local date and time now, as the update dialog stamps a preparation.
std::tm local_time_now();

// "{stamp}_{variant}_{version}.zip", the stamp as 2024-03-05_14-30-00; characters that cannot
// be part of a file name (separators, controls, those Windows refuses) become "_".
std::string backup_archive_name(const std::tm& time_stamp, std::string_view variant_name,
                                std::string_view version_text);

}  // namespace torvix
