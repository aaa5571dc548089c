/*
 * Builds the data set the main window works on, reporting progress and problems through the
 * display. The order of the stages matters: the manifest comes first because its file names tell
 * the clean-up where to look, the clean-up runs before the settings and variables are read, and
 * the settings are read before the teases because one of them decides whether the catalogue
 * snapshot is used. Pieces that cannot be loaded leave null or empty members behind, and the later
 * stages accept those. The snapshot writer is started last, when the teases it reads are in place.
 */
#include "client/startup/dataset.hpp"

#include <chrono>
#include <string>
#include <system_error>
#include <vector>

#include "client/config/config_migration.hpp"
#include "client/config/config_schema.hpp"
#include "client/database/catalogue_snapshot_file.hpp"
#include "client/database/catalogue_snapshot_loader.hpp"
#include "client/database/tease_database_loader.hpp"
#include "client/database/tease_property.hpp"
#include "client/updater/manifest/schema_errors.hpp"
#include "common/config/json_config_file.hpp"
#include "common/system/file_system.hpp"
#include "common/util/file_io.hpp"
#include "common/util/json_text.hpp"
#include "common/util/number_text.hpp"
#include "common/util/quote.hpp"
#include "common/variables/file_user_variables.hpp"

namespace torvix {

namespace {

// Keeps the summary line whole when a date is missing: without either date it reads "ranging from
// None to None".
std::string date_or_none(const std::optional<std::chrono::year_month_day>& date) {
    return date ? iso_date_text(*date) : "None";
}

// A write younger than this may still be going on in another instance.
constexpr std::chrono::minutes STALE_TEMPORARY_AGE{10};

// A file that cannot be removed costs one warning and the loop goes on, so a locked temporary
// never stops the start.
void remove_stale_files(const std::vector<std::filesystem::path>& list_of_paths, IPrinter& normal, IPrinter& warning) {
    for (const auto& path : list_of_paths) {
        std::error_code error;
        std::filesystem::remove(path, error);
        if (error) {
            warning.writeln("Unable to remove stale temporary file " + in_quotes(path.string()) + ": " + error.message());
        } else {
            normal.writeln("Removed stale temporary file " + in_quotes(path.string()));
        }
    }
}

// Removes what writes killed in an earlier run left beside the settings, the variables and the
// installed files, and in the snapshot folder: the next save or update would never clean them up.
void remove_stale_temporaries(const ILocalManifest* local_manifest, const std::filesystem::path& directory,
                              const JsonConfigFile& config_file,
                              const std::optional<std::filesystem::path>& snapshot_directory, IPrinter& normal,
                              IPrinter& warning) {
    // These are the files whose temporaries are searched for; the listed files themselves are not
    // deleted.
    std::vector<std::filesystem::path> list_of_paths{config_file.file_path(), config_file.backup_path(),
                                                     directory / USER_VARIABLES_FILENAME};
    // The user's files are written through a link in their place, so their temporaries lie
    // beside the link's target.
    for (std::size_t i = 0, count = list_of_paths.size(); i < count; ++i) {
        // The count was taken before the loop, so the targets appended below are not examined in
        // turn. Indices stay valid when push_back reallocates the vector, which iterators would
        // not.
        std::error_code error;
        if (!std::filesystem::is_symlink(list_of_paths[i], error)) continue;
        // Follows a whole chain of links to the final file. It fails when the target does not
        // exist, and then only the place beside the link is searched.
        const std::filesystem::path target = std::filesystem::canonical(list_of_paths[i], error);
        if (!error) list_of_paths.push_back(target);
    }
    // Added after the loop over links, so for the manifest and the installed files only their own
    // place is searched.
    list_of_paths.push_back(directory / LOCAL_MANIFEST_FILENAME);
    // Without a manifest the names of the installed files are unknown, and their leftovers wait
    // for a start that can read it.
    if (local_manifest != nullptr) {
        for (const auto& filename : local_manifest->core_files().to_vector()) list_of_paths.push_back(directory / filename);
        // Inside this loop config_file is the manifest's entry and hides the parameter of the same
        // name.
        for (const auto& [key, config_file] : local_manifest->config_files()) {
            list_of_paths.push_back(directory / config_file.filename());
        }
    }
    remove_stale_files(find_stale_write_temporaries(list_of_paths, STALE_TEMPORARY_AGE), normal, warning);
    // A file that an update set aside while a program used it goes once nothing uses it; while
    // one still does, it stays without a word.
    for (const auto& path : find_set_aside_files(list_of_paths)) {
        std::error_code error;
        // The result is false both when the removal fails and when the file has already gone, so
        // the line is printed only for a file really deleted here.
        if (std::filesystem::remove(path, error)) normal.writeln("Removed the replaced file " + in_quotes(path.string()));
    }
    if (snapshot_directory) {
        remove_stale_files(find_stale_snapshot_temporaries(*snapshot_directory, STALE_TEMPORARY_AGE), normal, warning);
    }
}

}  // namespace

std::string get_database_info_one_line(std::span<const Tease> list_of_teases) {
    return with_thousands_commas(static_cast<std::int64_t>(list_of_teases.size())) + " teases loaded ranging from " +
           date_or_none(try_get_oldest_tease_date(list_of_teases)) + " to " +
           date_or_none(try_get_newest_tease_date(list_of_teases));
}

// Null is a normal argument: load_dataset passes on whatever try_load_local_manifest returned.
std::string get_version_text(const ILocalManifest* local_manifest) {
    if (local_manifest == nullptr) return "(unknown version)";
    return local_manifest->version_number().text() + ", " + iso_date_text(local_manifest->date());
}

// Returns null in three cases: a missing file gives a warning, while one that cannot be read or
// parsed, or that does not fit the schema, gives an error.
std::unique_ptr<ILocalManifest> try_load_local_manifest(const std::filesystem::path& path, IPrinter& warning_printer,
                                                        IPrinter& error_printer) {
    const std::string filename = in_quotes(path.filename().string());
    std::error_code exists_error;
    // When the check itself fails, for example for lack of access, the file is not reported as
    // missing; the read below is tried, so that its reason reaches the user.
    if (!std::filesystem::exists(path, exists_error) && !exists_error) {
        warning_printer.writeln("Local manifest " + filename + " unavailable");
        return nullptr;
    }
    // Shared by reading and parsing. Parsing runs only after a successful read, so the text
    // belongs to the step that failed.
    std::string reason;
    const std::optional<std::string> bytes = try_read_file(path, &reason);
    std::optional<OrderedJson> document;
    if (bytes) document = try_parse_json(*bytes, &reason);
    if (!document) {
        error_printer.writeln("Unable to read from local manifest " + filename + ": " + reason);
        return nullptr;
    }
    auto manifest = std::make_unique<LocalManifestSchema>();
    try {
        // A load that throws may leave the manifest partly filled; returning null destroys it, so
        // callers never see half a manifest.
        manifest->load(*document);
    } catch (const SchemaLoadError& error) {
        error_printer.writeln("Invalid local manifest " + filename + ": " + error.what());
        return nullptr;
    }
    return manifest;
}

// Leaves the other options at their defaults: files in the working directory, thumbnails wanted,
// and no snapshot folder, so the tease file is read directly.
DataSet load_dataset(IProgressDisplay& display, bool no_load) {
    DataSetLoadOptions options;
    options.no_load = no_load;
    return load_dataset(display, options);
}

DataSet load_dataset(IProgressDisplay& display, const DataSetLoadOptions& options) {
    // An empty directory adds nothing: the path is then just the file name, relative to the
    // working directory.
    const auto file = [&](std::string_view name) { return options.directory / name; };
    const auto set_overall = [&display](int percentage) { display.set_progress_percentage(percentage); };
    // The slices share one bar without gaps. A stage reports 0 to 100 of its own slice, so 100 in
    // the settings slice is 5 overall, and 100 in the database slice is 80.
    const PercentageSlice config_slice(0, 5, set_overall);
    const PercentageSlice database_slice(5, 80, set_overall);
    const PercentageSlice thumbnail_slice(80, 100, set_overall);
    IPrinter& normal = display.normal_printer();
    IPrinter& warning = display.warning_printer();
    IPrinter& error = display.error_printer();

    DataSet data_set;
    data_set.config_schema = &CONFIG_SCHEMA;

    display.set_action_text("Loading");
    display.set_activity_category("Initialise");
    display.set_activity_text("Load manifest");
    data_set.local_manifest = try_load_local_manifest(file(LOCAL_MANIFEST_FILENAME), warning, error);
    const std::string version_text = get_version_text(data_set.local_manifest.get());
    display.set_subtitle_text(version_text);
    normal.writeln(version_text);

    config_slice.set_progress_percentage(33);
    display.set_activity_text("Load configuration");
    // Held by its concrete type at first, because the clean-up needs the file and backup paths.
    // The move into the data set then leaves this pointer null, so loading goes through
    // data_set.config.
    auto config_file = std::make_unique<JsonConfigFile>(file(CONFIG_FILENAME), CONFIG_SCHEMA, try_migrate_config);
    remove_stale_temporaries(data_set.local_manifest.get(), options.directory, *config_file,
                             options.snapshot_directory, normal, warning);
    data_set.config = std::move(config_file);
    data_set.config->load(normal, warning, error);

    config_slice.set_progress_percentage(66);
    display.set_activity_text("Load variables");
    data_set.user_variables = std::make_unique<FileUserVariables>(file(USER_VARIABLES_FILENAME));
    data_set.user_variables->load(normal, warning, error);

    config_slice.set_progress_percentage(100);

    // With no_load the teases and thumbnails stay empty, yet the summary lines below are still
    // printed.
    if (!options.no_load) {
        normal.writeln();
        // The setting is consulted only when a snapshot folder was given, and it needs the
        // configuration loaded above.
        const bool use_snapshot =
            options.snapshot_directory && CONFIG_SCHEMA.cache.catalogue_snapshot.fetch_enum_value_or_default(
                                              *data_set.config) == CatalogueSnapshotOption::ON;
        if (use_snapshot) {
            SnapshotTeaseLoad load = load_teases_through_snapshot(file(TEASE_DATABASE_FILENAME),
                                                                  *options.snapshot_directory, display, database_slice);
            data_set.list_of_teases = std::move(load.teases);
            // Present only when a snapshot is to be written. This just stores it in the writer;
            // writing starts at the end of the function or when the caller asks.
            if (load.pending_snapshot) {
                data_set.catalogue_snapshot_writer = CatalogueSnapshotWriter(std::move(*load.pending_snapshot));
            }
        } else {
            data_set.list_of_teases =
                load_teases_from_database_file(file(TEASE_DATABASE_FILENAME), display, database_slice);
        }
        // When thumbnails are skipped, their slice is never used and the final call below fills
        // the rest of the bar.
        if (options.load_thumbnails) {
            normal.writeln();
            data_set.thumbnail_database =
                load_thumbnail_database(file(THUMBNAIL_DATABASE_FILENAME), display, thumbnail_slice);
        }
    }

    normal.writeln();
    normal.writeln(get_database_info_one_line(data_set.list_of_teases));
    normal.writeln(
        with_thousands_commas(static_cast<std::uint64_t>(data_set.thumbnail_database.number_of_thumbnails())) +
        " thumbnails loaded");

    display.set_progress_percentage(100);
    display.set_activity_text("Done");
    // After everything else has loaded, so that writing takes nothing from loading.
    if (options.write_snapshot_in_background) data_set.catalogue_snapshot_writer.start_writing(data_set.list_of_teases);
    // The writer may already be running here. If the return moves the data set rather than
    // building it in place, the vector hands over its storage, so the teases keep their addresses.
    return data_set;
}

}  // namespace torvix
