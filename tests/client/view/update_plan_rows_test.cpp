/*
 * Checks the table rows that an update plan is turned into: file analysis, backup, releases and
 * variants. A test site installs one release, publishes others and computes the plan, and the row
 * functions are compared with complete expected lists, so order matters as much as content. The
 * variant rows need no site, just a manifest, and run as a parameterised test.
 */
#include "client/view/update_plan_rows.hpp"

#include <gtest/gtest.h>

#include "client/view/update_test_site.hpp"

namespace torvix {
namespace {

using update_test::LocalInstallation;
using update_test::Release;
using update_test::StandardReleases;
using update_test::UpdateTestSite;

// 2,500 bytes show as "2.50" KB, so a KB is counted as 1,000 bytes here.
const std::string NEW_CONTENT(2'500, 'n');

// Installed: torvix, data.txt (changed nowhere), old.txt, gone.txt (deleted from disk) and
// same.txt; the target adds new.txt (already on disk), changes torvix, drops old.txt, and moves,
// drops, keeps and adds configuration files.
class UpdatePlanRowsTest : public ::testing::Test {
protected:
    UpdatePlanRowsTest() {
        site.install(INSTALLED, Release{"1.2.0",
                                        {{"torvix", "exe-1.2", true},
                                         {"old.txt", "old"},
                                         {"same.txt", "same"},
                                         {"gone.txt", "gone"}},
                                        {},
                                        {}});
        // The file has the same content in both releases, so its absence from disk is the sole
        // reason to fetch it again.
        std::filesystem::remove(site.app / "gone.txt");
        // Not part of the installed release, yet in the way of a file the target adds, which is
        // why the backup lists it as Unknown.
        site.app.write("new.txt", "someone else's");
        site.publish({{"main", {TARGET}}});
    }

    static inline const LocalInstallation INSTALLED{
        "main", "1.2.0", {"torvix", "old.txt", "gone.txt", "same.txt"},
        {{1, "user-config.json"}, {2, "legacy.json"}, {3, "user-variables.json"}}};
    // Configuration files are matched by number, not by name: 3 has a new name and becomes a
    // rename, 2 is gone and gets deleted, 1 is unchanged and 4 is new.
    static inline const Release TARGET{
        "1.3.0",
        {{"new.txt", NEW_CONTENT}, {"torvix", "exe-1.3", true}, {"gone.txt", "gone"}, {"same.txt", "same"}},
        {{1, "user-config.json"}, {3, "vars.json"}, {4, "new.json"}},
        {{"linux", "torvix"}}};

    UpdateTestSite site;
};

TEST_F(UpdatePlanRowsTest, AnalysisListsCoreFilesThenConfigFilesByWhatHappensToThem) {
    const UpdateStrategy strategy = site.plan();
    // Small files do not drop to zero: the 4 bytes of gone.txt show as 0.01 KB. Rows that acquire
    // nothing leave size and unit empty.
    EXPECT_EQ(file_analysis_rows(strategy),
              (std::vector<FileAnalysisRow>{
                  {"Core", "new.txt", "New", "Acquire", "2.50", "KB"},
                  {"Core", "torvix", "Changed", "Acquire", "0.01", "KB"},
                  {"Core", "gone.txt", "Missing", "Reacquire", "0.01", "KB"},
                  {"Core", "old.txt", "Redundant", "Delete", "", ""},
                  {"Core", "same.txt", "Unchanged", "None", "", ""},
                  {"Config", "user-variables.json", "Renamed", "Rename to vars.json", "", ""},
                  {"Config", "legacy.json", "Redundant", "Delete", "", ""},
                  {"Config", "user-config.json", "Relevant", "None", "", ""},
                  {"Config", "new.json", "New", "None", "", ""},
              }));
}

TEST_F(UpdatePlanRowsTest, AnAssetMissingFromTheRegisterHasAnUnknownSize) {
    UpdateStrategy strategy = site.plan();
    const auto empty_directory =
        updater_test::load_update_directory(updater_test::update_directory_json({}, "versions.json", "assets/"));
    // The plan only points to the register, so the empty directory has to stay alive until the
    // rows are built.
    strategy.asset_register = &empty_directory->asset_register();
    std::vector<std::string> sizes;
    for (const FileAnalysisRow& row : file_analysis_rows(strategy)) {
        // Leaves the three core files to be acquired: new.txt, torvix and gone.txt. The other rows
        // have no size in the first place.
        if (row.action != "Delete" && row.action != "None" && row.type == "Core") {
            sizes.push_back(row.size_number + "|" + row.size_unit);
        }
    }
    EXPECT_EQ(sizes, (std::vector<std::string>{"unknown|", "unknown|", "unknown|"}));
}

TEST_F(UpdatePlanRowsTest, BackupListsCoreThenConfigThenOverwrittenFiles) {
    // gone.txt is left out, as there is nothing on disk to save.
    EXPECT_EQ(backup_file_rows(site.plan()), (std::vector<BackupFileRow>{{"Core", "torvix"},
                                                                         {"Core", "same.txt"},
                                                                         {"Core", "old.txt"},
                                                                         {"Config", "user-variables.json"},
                                                                         {"Config", "user-config.json"},
                                                                         {"Config", "legacy.json"},
                                                                         {"Unknown", "new.txt"}}));
}

// Flattens rows into short strings, so that a failed comparison prints readably, and checks on the
// way that the version each row points to matches its text.
std::vector<std::string> release_texts(const std::vector<ReleaseRow>& rows) {
    std::vector<std::string> texts;
    for (const ReleaseRow& row : rows) {
        texts.push_back(row.version_text + " " + row.date_text + (row.is_newer ? " newer" : " previous"));
        EXPECT_EQ(row.version->number().text(), row.version_text);
    }
    return texts;
}

TEST(UpdatePlanReleaseRowsTest, NewerThenPreviousReleasesEachNewestFirstByDateThenVersion) {
    UpdateTestSite site;
    site.install(StandardReleases::INSTALLED_MAIN_1_2_0, StandardReleases::MAIN_1_2_0);
    Release patch = StandardReleases::MAIN_1_0_0;
    patch.version = "1.0.1";
    // Dated after 1.2.0 but with a lower version. It must count as previous, because the version
    // decides that, and still come before 1.2.0, because the date decides the order.
    patch.date = "2024-04-01";
    Release candidate = StandardReleases::MAIN_1_3_0;
    // Keeps the date of 1.3.0, so the version has to break the tie: the final release comes before
    // its candidate.
    candidate.version = "1.3.0-rc.1";
    site.publish({{"main", {StandardReleases::MAIN_1_0_0, StandardReleases::MAIN_1_2_0, patch, candidate,
                            StandardReleases::MAIN_1_3_0}}});
    EXPECT_EQ(release_texts(release_rows(site.plan())),
              (std::vector<std::string>{"1.3.0 2024-05-01 newer", "1.3.0-rc.1 2024-05-01 newer",
                                        "1.0.1 2024-04-01 previous", "1.2.0 2024-03-01 previous",
                                        "1.0.0 2024-01-01 previous"}));
    // Another variant has no newer releases: all of its own are previous ones.
    site.publish({{"main", {StandardReleases::MAIN_1_2_0}}, {"lite", {StandardReleases::LITE_0_9_0}}});
    EXPECT_EQ(release_texts(release_rows(site.plan("lite"))),
              (std::vector<std::string>{"0.9.0 2023-12-01 previous"}));
}

// One request and the rows it should give; the name becomes part of the test's name.
struct VariantCase {
    const char* name;
    std::optional<std::string> requested;
    std::vector<VariantRow> expected;
};

class UpdatePlanVariantRowsTest : public ::testing::TestWithParam<VariantCase> {};

TEST_P(UpdatePlanVariantRowsTest, MarksTheInstalledAndTheRequestedVariant) {
    const auto manifest = updater_test::load_version_manifest(updater_test::version_manifest_json(
        {{"main", {StandardReleases::MAIN_1_2_0}}, {"lite", {StandardReleases::LITE_0_9_0}},
         {"beta", {StandardReleases::MAIN_1_3_0}}}));
    EXPECT_EQ(variant_rows(*manifest, "main", GetParam().requested), GetParam().expected);
}

// The last value of a row is false for the requested variant, or for the installed one if nothing
// is requested, and true for the others. Requesting main while it is installed therefore gives the
// same rows as no request, with no "Selected" mark.
INSTANTIATE_TEST_SUITE_P(
    Requests, UpdatePlanVariantRowsTest,
    ::testing::Values(VariantCase{"None",
                                  std::nullopt,
                                  {{"main", "The main line", "Current", false},
                                   {"lite", "The lite line", "", true},
                                   {"beta", "The beta line", "", true}}},
                      VariantCase{"Another",
                                  "lite",
                                  {{"main", "The main line", "Current", true},
                                   {"lite", "The lite line", "Selected", false},
                                   {"beta", "The beta line", "", true}}},
                      VariantCase{"TheInstalledOne",
                                  "main",
                                  {{"main", "The main line", "Current", false},
                                   {"lite", "The lite line", "", true},
                                   {"beta", "The beta line", "", true}}}),
    [](const ::testing::TestParamInfo<VariantCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace torvix
