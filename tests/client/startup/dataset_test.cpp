/*
 * Checks the loading of what the client needs at start-up: manifest, settings, variables, teases
 * and thumbnails, read from a directory made for each test. A test first generates or writes its
 * files, then loads, and compares the returned data with what a recording display has gathered.
 * Further groups cover the removal of leftover temporary files, the catalogue snapshot that one
 * load writes and the next one reads, and manifests that cannot be used.
 */
#include "client/startup/dataset.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "common/output/print/capturing_printer.hpp"
#include "common/util/file_io.hpp"
#include "support/recording_progress_display.hpp"
#include "tools/mkcatalogue/catalogue_generator.hpp"

namespace torvix {
namespace {

using testing::RecordingProgressDisplay;

// Splits at newlines and drops whatever follows the last one: "a\nb\n" gives two lines, "a\nb"
// only the first. A message without its final newline therefore goes uncounted.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

constexpr const char* MANIFEST = R"({"format": 1, "variant": "main", "version": "1.2.0-rc.1", "date": "2024-03-05",
    "coreFiles": ["torvix"], "configFiles": {"1": "user-config.json"}})";

// Gives each test an empty directory named after it and removes that directory at the end. The
// helpers work inside it, so paths passed to them are relative to it.
class LoadDatasetTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Parameterised tests have names such as "CostsOnlyTheVersionLine/NotJson"; the slash
        // would otherwise mean a folder within a folder.
        std::replace(name.begin(), name.end(), '/', '_');
        directory = std::filesystem::temp_directory_path() / ("torvix_dataset_" + name);
        // A run that was cut short may have left the directory behind, and its old files would
        // change what gets loaded.
        std::filesystem::remove_all(directory);
        std::filesystem::create_directories(directory);
    }
    void TearDown() override { std::filesystem::remove_all(directory); }

    // Generates a small catalogue in the test's directory and returns the generator's own counts,
    // which the tests hold against what was loaded.
    mkcatalogue::CatalogueSummary make_catalogue() {
        mkcatalogue::CatalogueOptions options;
        options.tease_count = 12;
        options.max_pages = 3;
        options.out_dir = directory;
        // The generator reports to a printer of its own, so its lines do not turn up in the
        // display's recorded text.
        CapturingPrinter progress;
        return mkcatalogue::generate_catalogue(options, progress);
    }
    void write(std::string_view name, std::string_view content) { write_file_atomically(directory / name, content); }
    DataSet load(bool no_load = false) {
        DataSetLoadOptions options;
        options.no_load = no_load;
        options.directory = directory;
        return load_dataset(display, options);
    }

    std::filesystem::path directory;
    // Gathers the output of each load that is given it, so a test that loads twice needs a second
    // display to tell the logs apart.
    RecordingProgressDisplay display;
};

TEST_F(LoadDatasetTest, LoadsEveryPieceInOrder) {
    const mkcatalogue::CatalogueSummary summary = make_catalogue();
    write("torvix-manifest.ver", MANIFEST);
    const DataSet data_set = load();
    ASSERT_NE(data_set.local_manifest, nullptr);
    EXPECT_EQ(display.subtitle, "1.2.0-rc.1, 2024-03-05");
    EXPECT_NE(data_set.config, nullptr);
    EXPECT_NE(data_set.user_variables, nullptr);
    EXPECT_NE(data_set.config_schema, nullptr);
    EXPECT_EQ(static_cast<std::int64_t>(data_set.list_of_teases.size()), summary.teases);
    EXPECT_EQ(static_cast<std::int64_t>(data_set.thumbnail_database.number_of_thumbnails()), summary.thumbnails);
    EXPECT_EQ(display.error.text(), "");
    const auto lines = lines_of(display.normal.text());
    // The checks below index up to three lines back from the end; stopping here keeps them within
    // the list.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.front(), "1.2.0-rc.1, 2024-03-05");
    EXPECT_EQ(lines[lines.size() - 3], "");
    EXPECT_EQ(lines[lines.size() - 2], get_database_info_one_line(data_set.list_of_teases));
    EXPECT_EQ(lines.back(), std::to_string(summary.thumbnails) + " thumbnails loaded");
    const auto& changes = display.list_of_status_changes;
    ASSERT_GE(changes.size(), 6u);
    // The steps before the data files are compared exactly. What follows them is checked just for
    // its end, and the percentages are treated in the same way: 1, 3, 5, then a final 100.
    EXPECT_EQ(std::vector<std::string>(changes.begin(), changes.begin() + 5),
              (std::vector<std::string>{"action:Loading", "category:Initialise", "activity:Load manifest",
                                        "activity:Load configuration", "activity:Load variables"}));
    EXPECT_EQ(changes.back(), "activity:Done");
    ASSERT_GE(display.list_of_percentages.size(), 4u);
    EXPECT_EQ(std::vector<int>(display.list_of_percentages.begin(), display.list_of_percentages.begin() + 3),
              (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(display.list_of_percentages.back(), 100);
}

// The data files are present in the directory, so the empty results come from the option and not
// from missing files.
TEST_F(LoadDatasetTest, NoLoadOpensNeitherDataFile) {
    make_catalogue();
    // Removing a file that does not exist is no error, so this holds whether or not the generator
    // writes a manifest.
    std::filesystem::remove(directory / "torvix-manifest.ver");
    const DataSet data_set = load(true);
    EXPECT_TRUE(data_set.list_of_teases.empty());
    EXPECT_EQ(data_set.thumbnail_database.number_of_thumbnails(), 0u);
    EXPECT_EQ(display.subtitle, "(unknown version)");
    EXPECT_EQ(display.warning.text(), "Local manifest 'torvix-manifest.ver' unavailable\n");
    const std::string normal = display.normal.text();
    // Searching backwards from position 0 can succeed at the very start alone, which makes this a
    // test for a prefix.
    EXPECT_EQ(normal.rfind("(unknown version)\n", 0), 0u);
    EXPECT_TRUE(normal.ends_with("\n\n0 teases loaded ranging from None to None\n0 thumbnails loaded\n")) << normal;
    EXPECT_EQ(display.activity, "Done");
    // With both data files skipped, the progress goes from 5 straight to 100.
    EXPECT_EQ(display.list_of_percentages, (std::vector<int>{1, 3, 5, 100}));
}

// Writes killed in an earlier run leave "{name}.tmp-XXXXXX" beside the files they replace.
TEST_F(LoadDatasetTest, RemovesStaleTemporariesOfKnownFilesOnly) {
    // The names in the manifest count as known: "lib/tool", in a subfolder, and "mine.json" appear
    // here and have leftovers below that must go. The variables file and the manifest itself count
    // as known without being listed.
    write("torvix-manifest.ver", R"({"format": 1, "variant": "main", "version": "1.2.0", "date": "2024-03-05",
        "coreFiles": ["torvix", "lib/tool"], "configFiles": {"1": "user-config.json", "2": "mine.json"}})");
    const auto old_time = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    const auto add = [&](const std::string& name, bool is_old) {
        std::filesystem::create_directories((directory / name).parent_path());
        write(name, "partial");
        // The time is set after the write, because writing gives the file the current time.
        if (is_old) std::filesystem::last_write_time(directory / name, old_time);
    };
    const std::vector<std::string> stale{"user-config.json.tmp-Ab3xYz", "user-config.json.old.tmp-000000",
                                         "user-variables.json.tmp-q1w2e3", "torvix.tmp-ZZZZZZ",
                                         "lib/tool.tmp-abcdef", "mine.json.tmp-a1b2c3",
                                         "torvix-manifest.ver.tmp-xxxxxx"};
    // Each name misses one condition: one file is too recent, "notes.txt" and "lib/other" are not
    // known, and the remaining suffixes have three characters, an underscore, or seven characters
    // where six are wanted.
    const std::vector<std::string> kept{"user-config.json.tmp-young1", "notes.txt.tmp-abcdef",
                                        "user-config.json.tmp-abc", "user-config.json.tmp-ab_def",
                                        "lib/other.tmp-abcdef", "torvix.tmp-ABCDEFG"};
    for (const auto& name : stale) add(name, true);
    for (const auto& name : kept) add(name, name != "user-config.json.tmp-young1");
    // A folder with a fitting name is expected to stay as well.
    std::filesystem::create_directory(directory / "torvix.tmp-dir123");
    // The leftovers go even when the load skips the data files.
    const DataSet data_set = load(true);
    for (const auto& name : stale) {
        EXPECT_FALSE(std::filesystem::exists(directory / name)) << name;
        EXPECT_NE(display.normal.text().find("Removed stale temporary file '" + (directory / name).string() + "'\n"),
                  std::string::npos)
            << name;
    }
    for (const auto& name : kept) EXPECT_TRUE(std::filesystem::exists(directory / name)) << name;
    EXPECT_TRUE(std::filesystem::is_directory(directory / "torvix.tmp-dir123"));
    EXPECT_EQ(display.warning.text(), "");
}

// A snapshot write killed mid-way leaves ".teases-{hash}.snapshot.XXXXXX" in the cache folder;
// the folder may be shared, so only the user's own go.
TEST_F(LoadDatasetTest, RemovesStaleSnapshotTemporariesOfTheUserOnly) {
    const auto cache = directory / "cache" / "torvix";
    std::filesystem::create_directories(cache);
    // Eleven minutes must already count as old here, while a file written a moment ago must not.
    const auto old_time = std::filesystem::file_time_type::clock::now() - std::chrono::minutes(11);
    const auto add = [&](const std::string& name, bool is_old) {
        write_file_atomically(cache / name, "partial");
        if (is_old) std::filesystem::last_write_time(cache / name, old_time);
    };
    const std::vector<std::string> stale{".teases-0123456789abcdef.snapshot.Ab12Cd",
                                         ".teases-fedcba9876543210.snapshot.000000"};
    // Each name deviates in one way: too recent, the plain snapshot name without dot and suffix, a
    // suffix of three characters, upper-case digits in the hash, a hash of 15 digits where 16 are
    // wanted, an underscore in the suffix, or an unrelated name.
    const std::vector<std::string> kept{
        ".teases-0123456789abcdef.snapshot.young1", "teases-0123456789abcdef.snapshot",
        ".teases-0123456789abcdef.snapshot.abc",    ".teases-0123456789ABCDEF.snapshot.Ab12Cd",
        ".teases-0123456789abcde.snapshot.Ab12Cd",  ".teases-0123456789abcdef.snapshot.Ab_2Cd",
        "notes.txt"};
    for (const auto& name : stale) add(name, true);
    for (const auto& name : kept) add(name, name != ".teases-0123456789abcdef.snapshot.young1");
    std::filesystem::create_directory(cache / ".teases-0123456789abcdef.snapshot.dir123");
    // Only the superuser can give a file to someone else.
    const std::string others = ".teases-0123456789abcdef.snapshot.others";
    // For an ordinary user the part about ownership is left out, and the rest of the test still
    // runs.
    const bool can_give_away = ::geteuid() == 0;
    if (can_give_away) {
        add(others, true);
        // The file is old and its name fits, so its owner is the one thing left that can keep it
        // from being removed.
        ASSERT_EQ(::lchown((cache / others).c_str(), 12345, 12345), 0);
    }

    DataSetLoadOptions options;
    options.no_load = true;
    options.directory = directory;
    options.snapshot_directory = cache;
    const DataSet data_set = load_dataset(display, options);
    for (const auto& name : stale) {
        EXPECT_FALSE(std::filesystem::exists(cache / name)) << name;
        EXPECT_NE(display.normal.text().find("Removed stale temporary file '" + (cache / name).string() + "'\n"),
                  std::string::npos)
            << name;
    }
    for (const auto& name : kept) EXPECT_TRUE(std::filesystem::exists(cache / name)) << name;
    EXPECT_TRUE(std::filesystem::is_directory(cache / ".teases-0123456789abcdef.snapshot.dir123"));
    if (can_give_away) {
        EXPECT_TRUE(std::filesystem::exists(cache / others));
    }
    // No manifest was written in this test, so the warning about it is expected, and no other may
    // appear beside it.
    EXPECT_EQ(display.warning.text(), "Local manifest 'torvix-manifest.ver' unavailable\n");
}

// Settings and variables are written through a link in their place, so a killed write leaves
// its temporary beside the link's target.
TEST_F(LoadDatasetTest, RemovesStaleTemporariesBesideTheTargetsOfLinkedUserFiles) {
    const auto elsewhere = directory / "elsewhere";
    std::filesystem::create_directories(elsewhere);
    write("elsewhere/settings.json", R"({"configVersion": "4"})");
    // The known name leads to a file with another name in another folder, so the leftover to
    // remove is "settings.json.tmp-Qw3rty" over there, named after the target and not after the
    // link.
    std::filesystem::create_symlink(elsewhere / "settings.json", directory / "user-config.json");
    write("elsewhere/settings.json.tmp-Qw3rty", "partial");
    write("elsewhere/other.json.tmp-Qw3rty", "partial");
    const auto old_time = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    // Both files get the same age, so that the name alone decides which one goes.
    for (const char* name : {"settings.json.tmp-Qw3rty", "other.json.tmp-Qw3rty"}) {
        std::filesystem::last_write_time(elsewhere / name, old_time);
    }
    const DataSet data_set = load(true);
    EXPECT_FALSE(std::filesystem::exists(elsewhere / "settings.json.tmp-Qw3rty"));
    EXPECT_TRUE(std::filesystem::exists(elsewhere / "other.json.tmp-Qw3rty"));
    // The cleaning must leave the link itself in place and not put a plain file there.
    EXPECT_TRUE(std::filesystem::is_symlink(directory / "user-config.json"));
}

// The two data files fail independently: without the teases, the load gives a single line of
// error, still reads the thumbnails, and still ends with "Done" at 100 percent.
TEST_F(LoadDatasetTest, MissingTeaseDatabaseStillLoadsThumbnails) {
    const mkcatalogue::CatalogueSummary summary = make_catalogue();
    std::filesystem::remove(directory / "torvix-teases.dat");
    const DataSet data_set = load();
    EXPECT_TRUE(data_set.list_of_teases.empty());
    EXPECT_EQ(static_cast<std::int64_t>(data_set.thumbnail_database.number_of_thumbnails()), summary.thumbnails);
    EXPECT_EQ(lines_of(display.error.text()).size(), 1u) << display.error.text();
    EXPECT_NE(display.normal.text().find("\n0 teases loaded ranging from None to None\n"), std::string::npos);
    EXPECT_EQ(display.activity, "Done");
    EXPECT_EQ(display.list_of_percentages.back(), 100);
}

// Leaving out the thumbnails is separate from no_load: the teases are still read in full, and the
// line that counts the thumbnails is still printed, with 0.
TEST_F(LoadDatasetTest, ThumbnailsCanBeLeftAlone) {
    const mkcatalogue::CatalogueSummary summary = make_catalogue();
    DataSetLoadOptions options;
    options.load_thumbnails = false;
    options.directory = directory;
    const DataSet data_set = load_dataset(display, options);
    EXPECT_EQ(static_cast<std::int64_t>(data_set.list_of_teases.size()), summary.teases);
    EXPECT_EQ(data_set.thumbnail_database.number_of_thumbnails(), 0u);
    EXPECT_TRUE(display.normal.text().ends_with("\n0 thumbnails loaded\n"));
}

struct SnapshotSettingCase {
    std::string name;
    // The settings file's text; empty for none, which means the defaults.
    std::string config;
    // This also tells whether the first load writes a snapshot, since the test expects writing and
    // later use to go together.
    bool snapshot_used_next_time;
};

class CatalogueSnapshotSettingTest : public LoadDatasetTest,
                                     public ::testing::WithParamInterface<SnapshotSettingCase> {
protected:
    // The display is passed in because the two loads of a test have to be recorded apart.
    DataSet load_with_snapshot(testing::RecordingProgressDisplay& recording) {
        DataSetLoadOptions options;
        options.directory = directory;
        // This folder is not made beforehand, so whether it exists after the first load shows if a
        // snapshot was written.
        options.snapshot_directory = directory / "cache" / "torvix";
        return load_dataset(recording, options);
    }
};

TEST_P(CatalogueSnapshotSettingTest, SnapshotIsWrittenAfterLoadingUnlessTurnedOff) {
    const mkcatalogue::CatalogueSummary summary = make_catalogue();
    if (!GetParam().config.empty()) write("user-config.json", GetParam().config);
    const bool on = GetParam().snapshot_used_next_time;
    {
        // The enclosing block ends the life of the first data set before the second load begins.
        DataSet first = load_with_snapshot(display);
        // The write has to be finished before the log and the folder are looked at. No value is
        // expected with the setting off either, where no snapshot appears.
        EXPECT_EQ(first.catalogue_snapshot_writer.wait(), std::nullopt);
        EXPECT_EQ(display.normal.text().find("Catalogue snapshot ") != std::string::npos, on) << display.normal.text();
    }
    EXPECT_EQ(std::filesystem::exists(directory / "cache"), on);

    testing::RecordingProgressDisplay second_display;
    const DataSet second = load_with_snapshot(second_display);
    EXPECT_EQ(static_cast<std::int64_t>(second.list_of_teases.size()), summary.teases);
    const std::string log = second_display.normal.text();
    // The log names where the teases came from: "Snapshot" when the file of the first load was
    // used, "Read" when the database was read again. Exactly one of the two must appear.
    EXPECT_EQ(log.find("\nLoad database\n  Snapshot : ") != std::string::npos, on) << log;
    EXPECT_EQ(log.find("\nLoad database\n  Read     : ") != std::string::npos, !on) << log;
    // The second load starts no write of its own, whether it used the snapshot or the setting is
    // off.
    EXPECT_FALSE(second.catalogue_snapshot_writer.is_pending());
    EXPECT_EQ(second_display.error.text(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Settings, CatalogueSnapshotSettingTest,
    ::testing::Values(SnapshotSettingCase{"Default", "", true},
                      SnapshotSettingCase{"On", R"({"configVersion": "4", "cache": {"catalogueSnapshot": "on"}})", true},
                      SnapshotSettingCase{"Off", R"({"configVersion": "4", "cache": {"catalogueSnapshot": "off"}})",
                                          false}),
    [](const auto& info) { return info.param.name; });

struct BadManifestCase {
    std::string name;
    std::string content;
    // Compared as a prefix, so a case can stop before the wording that depends on the parser or
    // the schema check.
    std::string expected_error_start;
};

class BadManifestTest : public LoadDatasetTest, public ::testing::WithParamInterface<BadManifestCase> {};

TEST_P(BadManifestTest, CostsOnlyTheVersionLine) {
    // This case puts a named pipe in the place of the manifest. A plain open for reading would
    // wait there until someone writes, so the loader has to refuse the pipe and go on.
    if (GetParam().name == "Fifo") {
        ASSERT_EQ(mkfifo((directory / "torvix-manifest.ver").c_str(), 0600), 0);
    } else {
        write("torvix-manifest.ver", GetParam().content);
    }
    const DataSet data_set = load(true);
    EXPECT_EQ(data_set.local_manifest, nullptr);
    EXPECT_EQ(display.subtitle, "(unknown version)");
    const auto errors = lines_of(display.error.text());
    // The first line is read next, so an empty list must end the test here.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind(GetParam().expected_error_start, 0), 0u) << errors[0];
}

// The cases fail at different stages. 0xFF cannot occur in UTF-8, 1e400 is beyond the range of a
// double, and 40,000 nested arrays far exceed the 256 levels allowed. "Schema" is well-formed JSON
// but lacks required content, hence "Invalid" in place of "Unable to read".
INSTANTIATE_TEST_SUITE_P(
    Manifests, BadManifestTest,
    ::testing::Values(BadManifestCase{"NotJson", "{format",
                                      "Unable to read from local manifest 'torvix-manifest.ver': "},
                      BadManifestCase{"NotText", "{\"variant\": \"\xFF\"}",
                                      "Unable to read from local manifest 'torvix-manifest.ver': "},
                      BadManifestCase{"NumberOutOfRange", R"({"format": 1e400})",
                                      "Unable to read from local manifest 'torvix-manifest.ver': "
                                      "[json.exception.out_of_range.406] number overflow parsing '1e400'"},
                      BadManifestCase{"DeepNesting",
                                      "{\"x\": " + std::string(40000, '[') + std::string(40000, ']') + "}",
                                      "Unable to read from local manifest 'torvix-manifest.ver': nesting deeper than "
                                      "256 levels"},
                      BadManifestCase{"Fifo", "", "Unable to read from local manifest 'torvix-manifest.ver': "
                                                  "Not a regular file"},
                      BadManifestCase{"Schema", R"({"format": 1})", "Invalid local manifest 'torvix-manifest.ver': "}),
    [](const auto& info) { return info.param.name; });

// The earliest and latest dates stand at indices 7 and 9000, away from both ends, so the range has
// to come from looking through the list and not from its first and last teases.
TEST(DatabaseInfoOneLineTest, CountsWithCommasAndGivesTheDateRange) {
    const auto author = std::make_shared<const Author>(1, "a", false);
    std::vector<Tease> teases;
    teases.reserve(12345);
    for (int i = 0; i < 12345; ++i) {
        TeaseFields fields;
        fields.tease_id = i + 1;
        fields.author = author;
        fields.date = i == 7 ? std::chrono::year{2008} / 1 / 2
                             : (i == 9000 ? std::chrono::year{2024} / 6 / 30 : std::chrono::year{2015} / 5 / 5);
        teases.emplace_back(std::move(fields));
    }
    EXPECT_EQ(get_database_info_one_line(teases), "12,345 teases loaded ranging from 2008-01-02 to 2024-06-30");
    // Without teases there is no date to show, and both ends of the range read "None".
    EXPECT_EQ(get_database_info_one_line({}), "0 teases loaded ranging from None to None");
}

}  // namespace
}  // namespace torvix
