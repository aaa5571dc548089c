/*
 * Turns an update strategy into an update that is ready to run, without replacing an installed
 * file. Assets are downloaded and verified into the temporary directory, the files at risk are
 * archived, and then an update sequence and a copy of the running program are stored beside the
 * assets. The order matters: the sequence refers to assets by the digest names under which the
 * download stored them. An exception from any step discards the temporary directory and travels on
 * to the caller, while a backup archive already written stays, since it lies under the root
 * directory. Success yields an action holding the paths of the program copy and the sequence.
 */
#include "client/updater/prepare_update.hpp"

#include <algorithm>
#include <set>
#include <system_error>
#include <vector>

#include "client/updater/backup_archive.hpp"
#include "client/updater/manifest/schema_path.hpp"
#include "client/updater/sha3_224_hasher.hpp"
#include "client/updater/update_sequence_schema.hpp"
#include "common/internet/address_policy.hpp"
#include "common/system/local_time.hpp"
#include "common/util/file_io.hpp"
#include "common/util/number_text.hpp"
#include "common/util/quote.hpp"

namespace torvix {
namespace {

// The priorities of the sequence's four kinds of action, in the order they must run.
constexpr std::int64_t DELETE_PRIORITY = 1;
constexpr std::int64_t MOVE_PRIORITY = 2;
constexpr std::int64_t EMPLACE_PRIORITY = 3;
// Attributes come last because they are set under the target filenames, which new files take only
// when they are emplaced.
constexpr std::int64_t ATTRIBUTE_PRIORITY = 4;

// An empty root stands for the current directory, so the filename is returned as it is; root "app"
// with "backup" gives "app/backup". An absolute filename replaces the root, as the path operator
// does.
std::filesystem::path joined(const std::filesystem::path& root_directory, const std::filesystem::path& filename) {
    return root_directory.empty() ? filename : root_directory / filename;
}

// Joins the new, missing and changed files into the one list that both the download and the
// emplace actions follow. The pointers are borrowed from the strategy, which must outlive the
// list. Files with equal digests all stay in it, because each needs an emplace entry of its own.
std::vector<const ICoreFile*> files_to_acquire(const CoreFileChanges& changes) {
    std::vector<const ICoreFile*> list_of_files = changes.list_of_new_files_to_acquire;
    list_of_files.insert(list_of_files.end(), changes.list_of_missing_files_to_acquire.begin(),
                         changes.list_of_missing_files_to_acquire.end());
    list_of_files.insert(list_of_files.end(), changes.list_of_changed_files_to_acquire.begin(),
                         changes.list_of_changed_files_to_acquire.end());
    return list_of_files;
}

// Covers the gaps between transfers and steps; a stop during a transfer reaches the scraper
// through the token given to the pool.
void throw_if_cancelled(const PrepareUpdateArguments& arguments) {
    if (arguments.stop_token.stop_requested()) throw PrepareUpdateError(std::string(PREPARATION_CANCELLED_MESSAGE));
}

// Takes an asset as it arrives: hashes and counts it, and writes it to its staged file if it
// has one (a second file of the same content needs none).
class AssetSink final : public IContentSink {
public:
    // The staged file is borrowed and must outlive the sink. Null means that the content is only
    // hashed and counted.
    explicit AssetSink(IStagedFile* staged_file) : staged_file_(staged_file) {}

    // A storage failure is returned as text rather than thrown, and also kept, so that
    // download_assets can tell it from a failure of the transfer itself.
    [[nodiscard]] std::optional<std::string> try_write(std::string_view data) override {
        if (staged_file_ != nullptr) {
            try {
                staged_file_->write(data);
            } catch (const TempDirectoryError& error) {
                store_error_ = error.what();
                return store_error_;
            }
        }
        // Reached only when the write succeeded or none was needed, so digest and size never
        // include data that failed to be stored.
        hasher_.update(data);
        size_ += data.size();
        return std::nullopt;
    }

    [[nodiscard]] std::uint64_t size() const { return size_; }
    // Call it once, after the last write: finishing spends the hasher.
    [[nodiscard]] HexDigest finish_digest() { return hasher_.finish(); }
    [[nodiscard]] const std::optional<std::string>& store_error() const { return store_error_; }

private:
    IStagedFile* staged_file_;
    Sha3_224Hasher hasher_;
    std::uint64_t size_ = 0;
    std::optional<std::string> store_error_;
};

// An asset must fit where it is downloaded to and where it will be installed; one the disk
// cannot take is refused before a byte of it is fetched.
void check_free_space(const PrepareUpdateArguments& arguments, const std::string& asset_text,
                      std::uint64_t asset_size) {
    const std::filesystem::path root = arguments.update_strategy.root_directory;
    // An empty root is replaced by "." because space() needs a path that exists. The figures are
    // read anew for each asset, so what earlier downloads took up is already off them. An asset of
    // exactly the free size passes; one byte more is refused.
    for (const std::filesystem::path& directory :
         {arguments.temp_directory.path(), root.empty() ? std::filesystem::path(".") : root}) {
        std::error_code error;
        const std::filesystem::space_info space = std::filesystem::space(directory, error);
        // A disk that cannot say leaves the check to the writes themselves.
        if (error || space.available >= asset_size) continue;
        throw PrepareUpdateError(asset_text + " needs " + with_thousands_commas(asset_size) + " bytes, but only " +
                                 with_thousands_commas(std::uint64_t{space.available}) + " bytes are free in " +
                                 in_quotes(directory.string()));
    }
}

// Handles the files one after another with a single scraper pool. Each asset passes the register
// lookup, the address check and the space check before its transfer, then the size and digest
// checks, and is committed last. The first failure throws, so the remaining files are not fetched.
void download_assets(const PrepareUpdateArguments& arguments, const std::vector<const ICoreFile*>& list_of_files) {
    IPrinter& printer = arguments.printer;
    const auto pool = arguments.scraper_factory.new_stoppable_pool(
        [&](const std::string& line) { printer.writeln(line); }, arguments.stop_token);
    printer.writeln("Downloading " + std::to_string(list_of_files.size()) + " assets");
    // Digests whose content was committed during this call.
    std::set<std::string> stored_names;
    for (const ICoreFile* core_file : list_of_files) {
        throw_if_cancelled(arguments);
        const std::string digest_text = core_file->digest().text();
        const std::string asset_text = "Asset " + in_quotes(digest_text) + " for file " +
                                       in_quotes(path_text(core_file->filename()));
        printer.writeln("  Fetching asset " + in_quotes(digest_text) + " for file " +
                        in_quotes(path_text(core_file->filename())));
        const IAsset* asset = arguments.asset_register.assets().try_get(core_file->digest());
        const auto url = arguments.asset_register.resolve_asset_url(arguments.update_directory_url, core_file->digest());
        // Both results are dereferenced further down, so a digest that lacks either one has to
        // stop here.
        if (asset == nullptr || !url) throw PrepareUpdateError(asset_text + " is not in the asset register");
        const std::string download_error = asset_text + " with URL " + in_quotes(*url) + " download error: ";
        // The resolved address is judged against the update directory's own URL before anything is
        // fetched; a refusal comes back as text and is reported as a download error.
        if (const auto refusal = try_refuse_address_in_document(arguments.update_directory_url, *url)) {
            throw PrepareUpdateError(download_error + *refusal);
        }

        // The transfer stops as soon as the asset passes its size; a longer asset is wrong anyway.
        const auto expected_size = static_cast<std::uint64_t>(std::max<std::int64_t>(asset->size(), 0));
        check_free_space(arguments, asset_text, expected_size);
        // Files with the same content share one asset, stored once.
        const bool is_stored_already = stored_names.contains(digest_text);
        // Stays null for a repeated digest. With two files of the same content, the first stores
        // the asset under its digest, the second is fetched and checked without being written, and
        // both emplace entries later name that one stored file.
        std::unique_ptr<IStagedFile> staged_file;
        try {
            if (!is_stored_already) staged_file = arguments.temp_directory.begin_file(digest_text);
        } catch (const TempDirectoryError& error) {
            throw PrepareUpdateError(asset_text + " failed to store in temp directory: " + error.what());
        }
        AssetSink sink(staged_file.get());
        // The progress number is ignored and only messages are printed. The expected size is
        // passed as the limit of the transfer.
        const auto result = pool->scraper().try_scrape_url_into(
            *url, sink,
            [&](const std::optional<std::string>& message, std::optional<int>) {
                if (message) printer.writeln("    " + *message);
            },
            expected_size);
        // Tested before the transfer's result, so that a full disk is reported as a storage
        // problem and not as a download error.
        if (sink.store_error()) {
            throw PrepareUpdateError(asset_text + " failed to store in temp directory: " + *sink.store_error());
        }
        if (!result.succeeded()) throw PrepareUpdateError(download_error + *result.error_message);
        // A negative register size was clamped to 0 above, because a bare cast would turn -1 into
        // 18446744073709551615. An empty download would then match the expected 0 bytes, and the
        // second test rejects that case.
        if (sink.size() != expected_size || asset->size() < 0) {
            throw PrepareUpdateError(asset_text + " size mismatch: Expected " + with_thousands_commas(asset->size()) +
                                     " bytes, got " + with_thousands_commas(sink.size()) + " bytes");
        }
        const HexDigest actual = sink.finish_digest();
        if (actual != core_file->digest()) {
            throw PrepareUpdateError(asset_text + " integrity failure: Actual " + in_quotes(actual.text()));
        }
        // Only content that passed both checks takes its name; a dropped staged file leaves nothing.
        if (is_stored_already) continue;
        // The staged file is never null here, since it is null only for the repeated digests
        // skipped just above.
        try {
            staged_file->commit();
        } catch (const TempDirectoryError& error) {
            throw PrepareUpdateError(asset_text + " failed to store in temp directory: " + error.what());
        }
        // Recorded only after the commit, so that a name in the set always stands for a file that
        // is in place.
        stored_names.insert(digest_text);
    }
}

// Archives the core, config and clobbered files listed by the strategy, then leaves a note of the
// archive's path in the temporary directory. The note comes second, so it never names an archive
// whose writing failed.
void back_up_files(const PrepareUpdateArguments& arguments) {
    const UpdateStrategy& strategy = arguments.update_strategy;
    const BackupFileSet& backup = strategy.backup_file_set;
    std::vector<std::filesystem::path> list_of_files = backup.list_of_core_files_to_backup;
    list_of_files.insert(list_of_files.end(), backup.list_of_config_files_to_backup.begin(),
                         backup.list_of_config_files_to_backup.end());
    list_of_files.insert(list_of_files.end(), backup.list_of_clobbered_files_to_backup.begin(),
                         backup.list_of_clobbered_files_to_backup.end());

    // The strategy must carry a local manifest: it is dereferenced without a test, and its variant
    // and version go into the archive's name.
    const ILocalManifest& local = *strategy.local_manifest;
    const std::filesystem::path backup_directory = joined(strategy.root_directory, arguments.backup_directory);
    const std::filesystem::path archive_path =
        backup_directory /
        backup_archive_name(arguments.time_stamp, local.variant_name(), local.version_number().text());
    arguments.printer.writeln("Backing up files to " + in_quotes(archive_path.string()));
    std::error_code error;
    // A backup directory that exists already is no error, so later updates can share it.
    std::filesystem::create_directories(backup_directory, error);
    if (error) throw PrepareUpdateError(error.message());
    try {
        write_backup_archive(archive_path, strategy.root_directory, list_of_files, arguments.printer);
    } catch (const BackupArchiveError& archive_error) {
        throw PrepareUpdateError(archive_error.what());
    }
    // Named to the user should the update ever be left half done without a way back.
    try {
        // Stored as an absolute path so that it still holds for a process with another working
        // directory. Normalising removes leftovers of the joining: "/opt/app/./backup/a.zip"
        // becomes "/opt/app/backup/a.zip".
        arguments.temp_directory.store_file(BACKUP_ARCHIVE_NOTE_FILENAME,
                                            std::filesystem::absolute(archive_path).lexically_normal().string());
    } catch (const TempDirectoryError& store_error) {
        throw PrepareUpdateError(store_error.what());
    }
}

// Translates the strategy into four prioritised actions. The acquired files must be the list that
// download_assets worked through, because each emplace entry counts on its asset being stored.
void build_sequence(UpdateSequenceSchema& sequence, const PrepareUpdateArguments& arguments,
                    const std::vector<const ICoreFile*>& list_of_acquired_files) {
    const UpdateStrategy& strategy = arguments.update_strategy;
    // The sequence is given an explicit root in either case, with "." for the current directory.
    sequence.set_root_directory(strategy.root_directory.empty() ? std::filesystem::path(".")
                                                                : strategy.root_directory);
    sequence.set_temp_directory(arguments.temp_directory.path());

    DeleteFilesAction& delete_action = sequence.add_delete_files_action(DELETE_PRIORITY);
    const auto add_deletion = [&](const std::filesystem::path& filename) {
        DeleteFile& entry = delete_action.add_file();
        // A file that is already gone is as good as deleted, so its absence must not fail the
        // update.
        entry.set_must_exist(false);
        entry.set_filename(filename);
    };
    // A changed file is deleted here and emplaced below under the same filename. That works only
    // because priority 1 runs before priority 3; the other way round, the new file would be
    // removed. New and missing files get no deletion entry from this loop.
    for (const ICoreFile* core_file : strategy.core_file_changes.list_of_changed_files_to_acquire) {
        add_deletion(core_file->filename());
    }
    for (const auto& filename : strategy.core_file_changes.list_of_files_that_are_deprecated) add_deletion(filename);
    for (const auto& filename : strategy.config_file_changes.list_of_files_that_are_deprecated) add_deletion(filename);

    MoveFilesAction& move_action = sequence.add_move_files_action(MOVE_PRIORITY);
    for (const FileRename& rename : strategy.config_file_changes.list_of_files_to_rename) {
        MoveFile& entry = move_action.add_file();
        // A config file that is absent has nothing to rename, so this is not treated as an error
        // either.
        entry.set_must_exist(false);
        entry.set_original_filename(rename.original_filename);
        entry.set_new_filename(rename.new_filename);
    }

    EmplaceFilesAction& emplace_action = sequence.add_emplace_files_action(EMPLACE_PRIORITY);
    SetFilesAttributeAction& attribute_action = sequence.add_set_files_attribute_action(ATTRIBUTE_PRIORITY);
    for (const ICoreFile* core_file : list_of_acquired_files) {
        EmplaceFile& entry = emplace_action.add_file();
        // The bare digest text, the same name that download_assets gave to begin_file.
        entry.set_source_filename(core_file->digest().text());
        entry.set_target_filename(core_file->filename());
    }
    for (const ICoreFile* core_file : list_of_acquired_files) {
        // An unset flag counts as not executable, and such files get no attribute entry at all.
        if (core_file->exe().value_or(false)) {
            SetFileAttribute& entry = attribute_action.add_file();
            entry.set_filename(core_file->filename());
            entry.set_is_executable(true);
        }
    }
    // Without a launch executable the sequence's launch filename is left unset.
    if (strategy.launch_executable != nullptr) sequence.set_launch_filename(strategy.launch_executable->filename());
}

std::filesystem::path save_sequence(const UpdateSequenceSchema& sequence, ITempDirectory& temp_directory,
                                    IPrinter& printer) {
    // Asked from the temporary directory rather than put together here, so that the returned path
    // is the one store_file writes to.
    const std::filesystem::path path = temp_directory.path_of(UPDATE_SEQUENCE_FILENAME);
    try {
        temp_directory.store_file(UPDATE_SEQUENCE_FILENAME, sequence.to_file_text());
    } catch (const TempDirectoryError& error) {
        throw PrepareUpdateError("Failed to save update sequence to " + in_quotes(path.string()) + ": " +
                                 error.what());
    }
    printer.writeln("Update sequence written to " + in_quotes(path.string()));
    return path;
}

// The restarted copy runs from the temporary directory, so the installed program can be
// replaced while it runs.
std::filesystem::path copy_application(const UpdateStrategy& strategy, ITempDirectory& temp_directory,
                                       IPrinter& printer) {
    const std::filesystem::path executable = joined(strategy.root_directory, strategy.current_executable_filename);
    // Only the last component is used, because the temporary directory accepts no directory parts:
    // "bin/app.exe" becomes "torvix-update-app.exe".
    const std::string copy_name =
        std::string(TEMP_APPLICATION_PREFIX) + strategy.current_executable_filename.filename().string();
    const std::filesystem::path path = temp_directory.path_of(copy_name);
    // Always throws, so the code after a call to it can rely on the content having been read.
    const auto fail = [&](const std::string& message) {
        throw PrepareUpdateError("Failed to save copy of application " + in_quotes(executable.string()) + " to " +
                                 in_quotes(path.string()) + ": " + message);
    };
    std::string read_error;
    const auto content = try_read_file(executable, &read_error);
    if (!content) fail(read_error);
    try {
        // The last argument marks the copy as executable; without it a POSIX system would refuse
        // to start it.
        temp_directory.store_file(copy_name, *content, true);
    } catch (const TempDirectoryError& error) {
        fail(error.what());
    }
    printer.writeln("Temporary application saved to " + in_quotes(path.string()));
    return path;
}

// A failed preparation leaves nothing a later run would need: its downloads go with it.
void discard_temp_directory(ITempDirectory& temp_directory, IPrinter& printer) {
    const std::string path_text = in_quotes(temp_directory.path().string());
    // Runs while another exception is being handled. A failed removal is therefore only printed,
    // since throwing it would hide the error that ended the preparation.
    try {
        temp_directory.destroy();
        printer.writeln("Removed update temp directory " + path_text);
    } catch (const TempDirectoryError& error) {
        printer.writeln("Couldn't remove update temp directory " + path_text + ": " + error.what());
    }
}

std::unique_ptr<RestartToPerformUpdateAction> prepare_in_temp_directory(const PrepareUpdateArguments& arguments) {
    const std::vector<const ICoreFile*> list_of_acquired_files =
        files_to_acquire(arguments.update_strategy.core_file_changes);
    download_assets(arguments, list_of_acquired_files);
    // The last look at the stop token: a stop that arrives after this point no longer ends the
    // preparation.
    throw_if_cancelled(arguments);
    back_up_files(arguments);

    UpdateSequenceSchema sequence;
    build_sequence(sequence, arguments, list_of_acquired_files);
    const std::filesystem::path sequence_path = save_sequence(sequence, arguments.temp_directory, arguments.printer);
    const std::filesystem::path application_path =
        copy_application(arguments.update_strategy, arguments.temp_directory, arguments.printer);
    return std::make_unique<RestartToPerformUpdateAction>(
        RestartToPerformUpdateAction::Values{.temp_application_filepath = application_path,
                                             .update_sequence_filepath = sequence_path},
        arguments.restart_settings);
}

}  // namespace

// Catches everything, not only PrepareUpdateError, so that an unexpected exception cleans up too.
// The bare throw passes on the same exception with its type intact.
std::unique_ptr<RestartToPerformUpdateAction> prepare_update(const PrepareUpdateArguments& arguments) {
    try {
        return prepare_in_temp_directory(arguments);
    } catch (...) {
        discard_temp_directory(arguments.temp_directory, arguments.printer);
        throw;
    }
}

std::tm local_time_now() {
    const std::time_t now = std::time(nullptr);
    return local_time_of(now);
}

// Variant "full" and version "1.2", stamped 5 March 2024 at 14:30:00, give
// "2024-03-05_14-30-00_full_1.2.zip".
std::string backup_archive_name(const std::tm& time_stamp, std::string_view variant_name,
                                std::string_view version_text) {
    char stamp[64];
    // The stamp takes 19 characters for a four-digit year, well within the buffer. The returned
    // length excludes the terminating null, so the name takes exactly the stamp.
    const std::size_t length = std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &time_stamp);
    std::string name(stamp, length);
    // The names come from documents: whatever would make a folder or an unusable name of them
    // becomes "_".
    const auto append_as_name_part = [&name](std::string_view text) {
        for (const char c : text) {
            // A plain char may be signed, and a UTF-8 byte such as 0xC3 would then be negative and
            // pass for a control character. As an unsigned byte it is kept, so names outside ASCII
            // survive.
            const auto byte = static_cast<unsigned char>(c);
            const bool is_unusable = byte < 0x20 || byte == 0x7F || std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos;
            name += is_unusable ? '_' : c;
        }
    };
    name += "_";
    append_as_name_part(variant_name);
    name += "_";
    append_as_name_part(version_text);
    name += ".zip";
    return name;
}

}  // namespace torvix
