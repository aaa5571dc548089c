/*
 * Prepares an update from 1.2.0 to 1.3.0 with real files and checks what it leaves behind: the
 * stored assets, the backup archive, the written sequence, the copy of the application and the
 * printed lines. A test calls plan, which builds the manifests and the strategy and creates the
 * temporary directory, and then prepare or prepare_error, which use them. A failed preparation
 * takes its temporary directory with it, so another attempt needs a new plan. Assets are read
 * through file addresses, so no network is involved. The last tests call the backup functions
 * directly, without the fixture.
 */
#include "client/updater/prepare_update.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "client/updater/backup_archive.hpp"
#include "client/updater/update_sequence_schema.hpp"
#include "client/updater/updater_test_support.hpp"
#include "common/internet/url_scraper_factory.hpp"
#include "common/output/print/capturing_printer.hpp"

namespace torvix {
namespace {

using updater_test::contains_in_order;
using updater_test::LocalInstallation;
using updater_test::Release;
using updater_test::ScratchDirectory;
using updater_test::sha3_224_hex;

// Stands above V1_3_0, whose initialiser copies it; objects in one source file are initialised in
// the order of their definition. Its 1,500 characters are enough for the thousands separator to
// show in messages.
const std::string BIG_NEW_FILE(1'500, 'n');
const Release V1_2_0{"1.2.0",
                     {{"torvix", "exe-1.2", true}, {"data.txt", "data-1.2"}, {"old.txt", "old"}},
                     {{1, "user-config.json"}, {2, "legacy.json"}, {3, "user-variables.json"}}, {}};
// Compared with 1.2.0, old.txt is dropped and new.txt and lib/tool are added. User files are
// matched by number: 1 keeps its name, 2 is gone, so legacy.json is deleted, and 3 has a new name,
// so user-variables.json is moved to vars.json.
const Release V1_3_0{"1.3.0",
                     {{"new.txt", BIG_NEW_FILE}, {"torvix", "exe-1.3", true}, {"data.txt", "data-1.3"},
                      {"lib/tool", "tool-1.3", true}},
                     {{1, "user-config.json"}, {3, "vars.json"}},
                     {{"linux", "torvix"}}};
// This list stands for what is installed. lib/tool is known from here and not from V1_2_0, and it
// has to be backed up and replaced like the others.
const LocalInstallation INSTALLED_1_2_0{
    "main", "1.2.0", {"torvix", "data.txt", "old.txt", "lib/tool"},
    {{1, "user-config.json"}, {2, "legacy.json"}, {3, "user-variables.json"}}};

std::tm time_stamp_2024_03_05_14_30_00() {
    std::tm time{};
    // std::tm counts years from 1900 and months from 0, so 124 and 2 stand for March 2024. The
    // archive name adds both offsets back and reads 2024-03-05.
    time.tm_year = 2024 - 1900;
    time.tm_mon = 2;
    time.tm_mday = 5;
    time.tm_hour = 14;
    time.tm_min = 30;
    time.tm_sec = 0;
    return time;
}

// An installation in "app", an update directory with its assets in "server", and a
// temporary directory for the update.
class PrepareUpdateTest : public ::testing::Test {
protected:
    PrepareUpdateTest() {
        // legacy.json is left out although the installation lists it, so the tests also meet a
        // listed user file that is not on disk.
        app.write("torvix", "exe-1.2");
        app.write("data.txt", "data-1.2");
        app.write("old.txt", "old");
        app.write("lib/tool", "tool-1.2");
        app.write("user-config.json", "{}");
        app.write("user-variables.json", "{\"a\": 1}");
        for (const auto& release : {V1_2_0, V1_3_0}) {
            // Assets are stored under the digest of their content, so files with equal content
            // share one name and writing them twice does no harm.
            for (const auto& file : release.core_files) server.write("assets/" + sha3_224_hex(file.content), file.content);
        }
    }

    // Must run before prepare, and again before each further attempt. The size adjustment makes
    // the register disagree with the files: with 1, the 1,500 bytes of new.txt are registered as
    // 1,501.
    void plan(const LocalInstallation& installation, const std::vector<Release>& releases,
              std::int64_t size_adjustment = 0) {
        // The three documents are kept in the fixture because prepare uses the directory's
        // register again after planning.
        local = updater_test::load_local_manifest(updater_test::local_manifest_json(installation));
        manifest = updater_test::load_version_manifest(updater_test::version_manifest_json({{"main", releases}}));
        directory = updater_test::load_update_directory(
            updater_test::update_directory_json(releases, "versions.json", "assets/", size_adjustment));
        strategy = determine_update_strategy(UpdateStrategyRequest{
            .root_directory = app.path(),
            .requested_version = std::nullopt,
            .requested_variant_name = std::nullopt,
            .local_manifest = *local,
            .version_manifest = *manifest,
            .asset_register = directory->asset_register(),
            .file_hasher = hasher,
            .file_tester = tester,
            .executable_path_source = [this] { return app / "torvix"; },
        });
        // A new directory for each plan, as a failed preparation removes the one it was given.
        temp = TempDirectoryCreator(scratch.path()).create();
    }

    // Without an argument the register is the one the plan was made with. Passing another one lets
    // a test prepare a plan whose assets that register does not know.
    std::unique_ptr<RestartToPerformUpdateAction> prepare(const IAssetRegister* asset_register = nullptr) {
        return prepare_update(PrepareUpdateArguments{
            .update_strategy = strategy,
            .backup_directory = "update-backup",
            .time_stamp = time_stamp_2024_03_05_14_30_00(),
            .update_directory_url = server.url_of("directory.json"),
            .asset_register = asset_register ? *asset_register : directory->asset_register(),
            .temp_directory = *temp,
            .scraper_factory = factory,
            .printer = printer,
        });
    }

    // Only a PrepareUpdateError becomes text, so an exception of another type fails the test. The
    // words "no error" stand for success, and tests compare against them when just the failure
    // matters.
    std::string prepare_error(const IAssetRegister* asset_register = nullptr) {
        try {
            static_cast<void>(prepare(asset_register));
        } catch (const PrepareUpdateError& error) {
            return error.what();
        }
        return "no error";
    }

    // Works only after a successful preparation, since the parsed document is used without asking
    // whether there is one. Callers keep the result in a local variable while they read its
    // entries, which they get as pointers.
    [[nodiscard]] std::unique_ptr<UpdateSequenceSchema> stored_sequence() const {
        auto sequence = std::make_unique<UpdateSequenceSchema>();
        sequence->load(*try_parse_json(scratch.read(temp->path_of("update_sequence.json"))));
        return sequence;
    }

    [[nodiscard]] std::vector<std::string> temp_files() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(temp->path())) {
            names.push_back(entry.path().filename().string());
        }
        // A directory is listed in no particular order, so the names are sorted to make them
        // comparable.
        std::sort(names.begin(), names.end());
        return names;
    }

    // The name is made of the time stamp, the variant and the installed version, not the version
    // updated to.
    [[nodiscard]] std::filesystem::path archive_path() const {
        return app / "update-backup/2024-03-05_14-30-00_main_1.2.0.zip";
    }

    ScratchDirectory scratch;
    ScratchDirectory app;
    ScratchDirectory server;
    LocalFileHasher hasher;
    LocalFileTester tester;
    UrlScraperFactory factory;
    CapturingPrinter printer;
    std::unique_ptr<LocalManifestSchema> local;
    std::unique_ptr<VersionManifestSchema> manifest;
    std::unique_ptr<UpdateDirectorySchema> directory;
    UpdateStrategy strategy;
    std::unique_ptr<ITempDirectory> temp;
};

TEST_F(PrepareUpdateTest, DownloadsBacksUpWritesTheSequenceAndCopiesTheApplication) {
    plan(INSTALLED_1_2_0, {V1_2_0, V1_3_0});
    // All four files of 1.3.0 differ from what is installed or are new, so all four are fetched,
    // in the order in which the release lists them.
    const auto action = prepare();

    const std::string new_digest = sha3_224_hex(BIG_NEW_FILE);
    const std::string exe_digest = sha3_224_hex("exe-1.3");
    const std::string data_digest = sha3_224_hex("data-1.3");
    const std::string tool_digest = sha3_224_hex("tool-1.3");
    const auto at = [&](const std::string& name) { return "'" + (app / name).string() + "'"; };
    // The sequence of these lines is the sequence of the steps: the downloads come first, and only
    // when they are complete are the backup, the update sequence and the copy of the application
    // made. legacy.json is skipped because it is not on disk.
    EXPECT_TRUE(contains_in_order(
        updater_test::lines_of(printer.text()),
        {"Downloading 4 assets", "  Fetching asset '" + new_digest + "' for file 'new.txt'",
         "    Reading file '" + (server / ("assets/" + new_digest)).string() + "'", "    Read 1,500 bytes",
         "  Fetching asset '" + exe_digest + "' for file 'torvix'",
         "  Fetching asset '" + data_digest + "' for file 'data.txt'",
         "  Fetching asset '" + tool_digest + "' for file 'lib/tool'",
         "Backing up files to '" + archive_path().string() + "'", "  Saving " + at("torvix"),
         "  Saving " + at("data.txt"), "  Saving " + at("lib/tool"), "  Saving " + at("old.txt"),
         "  Saving " + at("user-variables.json"), "  Saving " + at("user-config.json"), "  Skipping " + at("legacy.json"),
         "Update sequence written to '" + temp->path_of("update_sequence.json").string() + "'",
         "Temporary application saved to '" + temp->path_of("torvix-update-torvix").string() + "'"}))
        << printer.text();

    // Seven files in all: four assets, the copied application, the sequence and the note of the
    // archive's path. The digests decide the order, so the list is sorted like the one it is
    // compared with. The directory puts tvxu- before each name, which path_of adds for its
    // callers.
    std::vector<std::string> expected_files{"tvxu-" + data_digest, "tvxu-" + exe_digest,     "tvxu-" + new_digest,
                                            "tvxu-" + tool_digest, "tvxu-torvix-update-torvix", "tvxu-update_sequence.json",
                                            "tvxu-backup_archive.txt"};
    std::sort(expected_files.begin(), expected_files.end());
    EXPECT_EQ(temp_files(), expected_files);
    EXPECT_EQ(scratch.read(temp->path_of(new_digest)), BIG_NEW_FILE);
    EXPECT_EQ(scratch.read(temp->path_of("backup_archive.txt")), archive_path().string())
        << "the archive is named should the update be left half done";
    // The copy is made from the installed executable and not from the downloaded one, so the old
    // version carries out the update. It must be executable to be started.
    EXPECT_EQ(scratch.read(temp->path_of("torvix-update-torvix")), "exe-1.2");
    EXPECT_NE(std::filesystem::status(temp->path_of("torvix-update-torvix")).permissions() &
                  std::filesystem::perms::owner_exec,
              std::filesystem::perms::none);

    // new.txt and legacy.json have no entry, since there was nothing on disk to save.
    // user-config.json is saved although the update leaves it as it is.
    EXPECT_EQ(updater_test::zip_entries(archive_path()),
              (std::vector<std::string>{"torvix 8 exe-1.2", "data.txt 8 data-1.2", "lib/tool 8 tool-1.2",
                                        "old.txt 8 old", "user-variables.json 8 {\"a\": 1}",
                                        "user-config.json 8 {}"}));

    const auto sequence = stored_sequence();
    EXPECT_EQ(sequence->root_directory(), app.path());
    EXPECT_EQ(sequence->temp_directory(), temp->path());
    EXPECT_EQ(sequence->launch_filename(), std::filesystem::path("torvix"));
    std::vector<std::string> deletions;
    // Files that are replaced are deleted first, at priority 1, and emplaced anew at 3. None of
    // them must exist, so an installation with files missing can still be updated. new.txt is
    // absent from the list, as it was not installed.
    for (const auto* entry : sequence->delete_files_actions().get(1).files()) {
        deletions.push_back(entry->filename().string() + (entry->must_exist() ? " must" : " may"));
    }
    EXPECT_EQ(deletions, (std::vector<std::string>{"torvix may", "data.txt may", "lib/tool may", "old.txt may",
                                                   "legacy.json may"}));
    // Only the renamed user file moves. user-config.json keeps its name and so appears neither
    // here nor among the deletions.
    const auto moves = sequence->move_files_actions().get(2).files();
    ASSERT_EQ(moves.size(), 1U);
    EXPECT_EQ(moves[0]->original_filename(), "user-variables.json");
    EXPECT_EQ(moves[0]->new_filename(), "vars.json");
    EXPECT_FALSE(moves[0]->must_exist());
    std::vector<std::string> emplacements;
    // Each source is the bare digest, without the tvxu- prefix that its stored file has.
    for (const auto* entry : sequence->emplace_files_actions().get(3).files()) {
        emplacements.push_back(entry->source_filename().string() + " " + entry->target_filename().string());
    }
    EXPECT_EQ(emplacements, (std::vector<std::string>{new_digest + " new.txt", exe_digest + " torvix",
                                                      data_digest + " data.txt", tool_digest + " lib/tool"}));
    std::vector<std::string> attributes;
    // Files without a flag get no entry: data.txt and new.txt are missing here because the release
    // does not mark them as executable.
    for (const auto* entry : sequence->set_files_attribute_actions().get(4).files()) {
        attributes.push_back(entry->filename().string() + (entry->is_executable() ? " exe" : "") +
                             (entry->is_readonly() ? " ro" : ""));
    }
    EXPECT_EQ(attributes, (std::vector<std::string>{"torvix exe", "lib/tool exe"}));

    // The action hands on the same two paths that were just checked on disk, so what is started
    // later is what was written here.
    EXPECT_EQ(action->values().temp_application_filepath, temp->path_of("torvix-update-torvix"));
    EXPECT_EQ(action->values().update_sequence_filepath, temp->path_of("update_sequence.json"));
    // The installation itself is untouched.
    EXPECT_EQ(app.read("torvix"), "exe-1.2");
    EXPECT_FALSE(app.exists("new.txt"));
}

TEST_F(PrepareUpdateTest, AssetOneByteShortFailsWithTheSizeMismatchAndIsNotStored) {
    // The adjustment adds one byte to the registered size while the file on the server stays as it
    // is. new.txt is first in the list, so it is the asset that the error names.
    plan(INSTALLED_1_2_0, {V1_2_0, V1_3_0}, 1);
    EXPECT_EQ(prepare_error(), "Asset '" + sha3_224_hex(BIG_NEW_FILE) +
                                   "' for file 'new.txt' size mismatch: Expected 1,501 bytes, got 1,500 bytes");
    EXPECT_FALSE(std::filesystem::exists(temp->path()));
}

TEST_F(PrepareUpdateTest, AssetWithTheWrongContentFailsTheIntegrityCheck) {
    plan(INSTALLED_1_2_0, {V1_2_0, V1_3_0});
    // The same length as the real file, so that the size check passes and the digest has to find
    // the difference.
    const std::string forged(BIG_NEW_FILE.size(), 'f');
    server.write("assets/" + sha3_224_hex(BIG_NEW_FILE), forged);
    EXPECT_EQ(prepare_error(), "Asset '" + sha3_224_hex(BIG_NEW_FILE) + "' for file 'new.txt' integrity failure: Actual '" +
                                   sha3_224_hex(forged) + "'");
    EXPECT_FALSE(std::filesystem::exists(temp->path()));
}

TEST_F(PrepareUpdateTest, UnreachableAssetGivesTheDownloadError) {
    plan(INSTALLED_1_2_0, {V1_2_0, V1_3_0});
    const std::string digest = sha3_224_hex(BIG_NEW_FILE);
    // Removed after planning, so the register still lists the asset and the failure comes when its
    // file is opened.
    std::filesystem::remove(server / ("assets/" + digest));
    const std::string url = server.url_of("assets/" + digest);
    EXPECT_EQ(prepare_error(), "Asset '" + digest + "' for file 'new.txt' with URL '" + url +
                                   "' download error: Cannot read from file '" + (server / ("assets/" + digest)).string() +
                                   "': No such file or directory");
}

TEST_F(PrepareUpdateTest, AssetMissingFromTheGivenRegisterFails) {
    plan(INSTALLED_1_2_0, {V1_2_0, V1_3_0});
    // This register knows the files of 1.2.0 only, so the digest of new.txt is not found. The
    // directory is held in a variable because the preparation is given a reference into it.
    const auto other = updater_test::load_update_directory(updater_test::update_directory_json({V1_2_0}, "v.json", "a/"));
    EXPECT_EQ(prepare_error(&other->asset_register()),
              "Asset '" + sha3_224_hex(BIG_NEW_FILE) + "' for file 'new.txt' is not in the asset register");
}

// Whatever step fails, the temporary directory and its downloads are gone afterwards and the
// installation is untouched.
TEST_F(PrepareUpdateTest, FailedPreparationRemovesItsTempDirectory) {
    struct Case {
        std::string name;
        std::function<void()> break_step;
    };
    // The cases break different steps: fetching an asset, creating the backup directory where a
    // file is in the way, and using an executable that is gone.
    const std::vector<Case> cases{
        {"asset unreachable",
         [this] { std::filesystem::remove(server / ("assets/" + sha3_224_hex(BIG_NEW_FILE))); }},
        {"backup directory blocked by a file", [this] { app.write("update-backup", "a file"); }},
        {"application missing", [this] { std::filesystem::remove(app / "torvix"); }},
    };
    for (const auto& test_case : cases) {
        SCOPED_TRACE(test_case.name);
        // The plan is made while everything is intact, so the damage done next meets the
        // preparation and not the planning.
        plan(INSTALLED_1_2_0, {V1_2_0, V1_3_0});
        test_case.break_step();
        // Leaves only the lines of this case for the check below.
        printer.clear();
        EXPECT_NE(prepare_error(), "no error");
        EXPECT_FALSE(std::filesystem::exists(temp->path()));
        EXPECT_TRUE(updater_test::contains_in_order(updater_test::lines_of(printer.text()),
                                                    {"Removed update temp directory '" + temp->path().string() + "'"}))
            << printer.text();
        EXPECT_FALSE(app.exists("new.txt"));
        // These lines repair what a case may have broken, so the next one starts from the same
        // state. remove_all suits both forms of update-backup, the plain file and a directory with
        // an archive.
        app.write("torvix", "exe-1.2");
        std::filesystem::remove_all(app / "update-backup");
        server.write("assets/" + sha3_224_hex(BIG_NEW_FILE), BIG_NEW_FILE);
    }
}

TEST_F(PrepareUpdateTest, TempDirectoryThatCannotBeRemovedIsReported) {
    plan(INSTALLED_1_2_0, {V1_2_0, V1_3_0});
    std::filesystem::remove(server / ("assets/" + sha3_224_hex(BIG_NEW_FILE)));
    // The temporary directory lies directly in scratch, so its last name is enough to reach it.
    // The file does not have the prefix tvxu-, so the clean-up has to leave it and, with it, the
    // directory.
    scratch.write(temp->path().filename() / "notes.txt", "mine");
    // The asset removed above makes the preparation fail. The trouble with the directory is
    // printed and does not stop the error from being thrown.
    EXPECT_NE(prepare_error(), "no error");
    EXPECT_EQ(scratch.read(temp->path().filename() / "notes.txt"), "mine");
    EXPECT_TRUE(updater_test::contains_in_order(
        updater_test::lines_of(printer.text()), {"Couldn't remove update temp directory '" + temp->path().string() +
                                 "': Refusing to delete temp file '" + (temp->path() / "notes.txt").string() +
                                 "' because it doesn't start with 'tvxu-'"}))
        << printer.text();
}

TEST_F(PrepareUpdateTest, NothingToAcquireStillBacksUpAndWritesEmptyLists) {
    // The release has exactly the installed files with the same content, so there is nothing to
    // fetch, delete or move.
    const Release current{"1.2.0", {{"torvix", "exe-1.2", true}, {"data.txt", "data-1.2"}}, {}, {}};
    plan({"main", "1.2.0", {"torvix", "data.txt"}, {}}, {current});
    static_cast<void>(prepare());
    EXPECT_TRUE(contains_in_order(updater_test::lines_of(printer.text()), {"Downloading 0 assets"}));
    EXPECT_EQ(updater_test::zip_entries(archive_path()),
              (std::vector<std::string>{"torvix 8 exe-1.2", "data.txt 8 data-1.2"}));
    const auto sequence = stored_sequence();
    // Each kind is still present under its priority, only without files, so a reader of the
    // sequence finds the same four groups as in a full update.
    EXPECT_TRUE(sequence->emplace_files_actions().get(3).files().empty());
    EXPECT_TRUE(sequence->set_files_attribute_actions().get(4).files().empty());
    EXPECT_TRUE(sequence->delete_files_actions().get(1).files().empty());
    EXPECT_TRUE(sequence->move_files_actions().get(2).files().empty());
    // The release names nothing to launch, and the sequence then has no value here, not an empty
    // name.
    EXPECT_FALSE(sequence->launch_filename().has_value());
}

TEST_F(PrepareUpdateTest, DeprecatedFileThatIsGoneIsSkippedButStillDeleted) {
    // Gone from disk before the plan is made, but still listed as installed.
    std::filesystem::remove(app / "old.txt");
    plan(INSTALLED_1_2_0, {V1_2_0, V1_3_0});
    static_cast<void>(prepare());
    EXPECT_TRUE(contains_in_order(updater_test::lines_of(printer.text()),
                                  {"  Skipping '" + (app / "old.txt").string() + "'"}));
    bool listed = false;
    const auto sequence = stored_sequence();
    for (const auto* entry : sequence->delete_files_actions().get(1).files()) {
        // True only if the entry is there and is optional. A deletion that had to succeed would
        // end the update on a file that is already gone.
        if (entry->filename() == "old.txt") listed = !entry->must_exist();
    }
    EXPECT_TRUE(listed);
}

TEST_F(PrepareUpdateTest, FilesWithTheSameContentShareOneStoredAsset) {
    // torvix has the installed content already, so only a.txt and b.txt need assets, and these
    // share one digest.
    const Release twins{"2.0.0", {{"torvix", "exe-1.2", true}, {"a.txt", "same"}, {"b.txt", "same"}}, {}, {}};
    server.write("assets/" + sha3_224_hex("same"), "same");
    plan({"main", "1.2.0", {"torvix"}, {}}, {twins});
    static_cast<void>(prepare());
    const std::string digest = sha3_224_hex("same");
    // The count and the lines go by file and not by content, so the digest is announced twice even
    // though one file is stored.
    EXPECT_TRUE(contains_in_order(updater_test::lines_of(printer.text()),
                                  {"Downloading 2 assets", "  Fetching asset '" + digest + "' for file 'a.txt'",
                                   "  Fetching asset '" + digest + "' for file 'b.txt'"}));
    std::vector<std::string> expected_files{"tvxu-" + digest, "tvxu-torvix-update-torvix", "tvxu-update_sequence.json",
                                            "tvxu-backup_archive.txt"};
    std::sort(expected_files.begin(), expected_files.end());
    EXPECT_EQ(temp_files(), expected_files);
    std::vector<std::string> emplacements;
    const auto sequence = stored_sequence();
    for (const auto* entry : sequence->emplace_files_actions().get(3).files()) {
        emplacements.push_back(entry->source_filename().string() + " " + entry->target_filename().string());
    }
    // One stored asset serves both targets, so the two entries name the same source.
    EXPECT_EQ(emplacements, (std::vector<std::string>{digest + " a.txt", digest + " b.txt"}));
}

TEST(BackupArchiveName, StampVariantAndVersion) {
    EXPECT_EQ(backup_archive_name(time_stamp_2024_03_05_14_30_00(), "main", "1.2.0"),
              "2024-03-05_14-30-00_main_1.2.0.zip");
    // Names from a document never make a folder of the archive's name, nor one Windows refuses.
    EXPECT_EQ(backup_archive_name(time_stamp_2024_03_05_14_30_00(), "beta/../x\\y:z", "1.2.0\n*"),
              "2024-03-05_14-30-00_beta_.._x_y_z_1.2.0__.zip");
}

// A listed file that is missing is no error. The archive is written even so, and it has to be
// readable with no entries in it.
TEST(WriteBackupArchive, WritesAnEmptyArchiveWhenNothingExists) {
    const ScratchDirectory scratch;
    CapturingPrinter printer;
    write_backup_archive(scratch / "empty.zip", scratch.path(), {"gone.txt"}, printer);
    EXPECT_EQ(printer.text(), "  Skipping '" + (scratch / "gone.txt").string() + "'\n");
    EXPECT_TRUE(scratch.exists("empty.zip"));
    EXPECT_TRUE(updater_test::zip_entries(scratch / "empty.zip").empty());
}

TEST(WriteBackupArchive, FailureCarriesTheErrorTextAlone) {
    const ScratchDirectory scratch;
    CapturingPrinter printer;
    scratch.write("a.txt", "a");
    try {
        // The folder missing-dir is not created by this function, so writing the archive fails
        // even though a.txt could be read. FAIL reports the case in which no exception comes.
        write_backup_archive(scratch / "missing-dir/backup.zip", scratch.path(), {"a.txt"}, printer);
        FAIL();
    } catch (const BackupArchiveError& error) {
        EXPECT_NE(std::string(error.what()).find("No such file or directory"), std::string::npos) << error.what();
    }
}

}  // namespace
}  // namespace torvix
