/*
 * Tests the manifest that describes an installed release: loading it from JSON, reading it through
 * its interface, rejecting bad members and writing it back. Most cases start from one valid JSON
 * text and swap or remove a single root member, so a failure points to that member. Saving is
 * checked twice, against an expected file in the test data and by a round trip through a file on
 * disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "client/updater/manifest/local_manifest_schema.hpp"
#include "client/updater/manifest/manifest_test_support.hpp"
#include "common/util/file_io.hpp"

namespace torvix {
namespace {

using manifest_test::load_error;
using manifest_test::with_member;

const std::filesystem::path DATA_DIR = std::filesystem::path(TORVIX_TEST_DATA_DIR) / "manifest";

// Baseline for the load tests and the failure table. It has to stay loadable, since an error in it
// would show up in the cases built on it.
constexpr const char* VALID_LOCAL_MANIFEST = R"({
    "format": 1, "variant": "main", "version": "1.2.0-rc.1", "date": "2024-03-05",
    "coreFiles": ["torvix", "lib/libx.so", "torvix-manifest.ver"],
    "configFiles": {"1": "user-config.json", "2": "user-variables.json"}})";

TEST(LocalManifestTest, LoadsTheInstalledRelease) {
    LocalManifestSchema manifest;
    ASSERT_EQ(load_error(manifest, VALID_LOCAL_MANIFEST), "");
    // Reading goes through the interface, so the accessors are checked as its users see them.
    const ILocalManifest& view = manifest;
    EXPECT_EQ(view.format(), 1);
    EXPECT_EQ(view.variant_name(), "main");
    EXPECT_EQ(view.version_number(), VersionNumber::parse("1.2.0-rc.1"));
    EXPECT_EQ(view.date(), std::chrono::year{2024} / 3 / 5);
    EXPECT_EQ(view.core_files().to_vector(),
              (std::vector<std::filesystem::path>{"torvix", "lib/libx.so", "torvix-manifest.ver"}));
    const auto config_files = view.config_files();
    ASSERT_EQ(config_files.size(), 2u);
    // The argument is the config key, not a position: 2 finds the entry stored under "2", which
    // sits second in the list.
    EXPECT_EQ(config_files.get(2).filename(), std::filesystem::path("user-variables.json"));
    EXPECT_EQ(config_files.get(1).config_key(), 1);
    // This text form is not JSON, as the integer keys are printed without quotes.
    EXPECT_EQ(config_files.to_text(), R"({1: "user-config.json", 2: "user-variables.json"})");
}

TEST(LocalManifestTest, LookupOfAMissingConfigKeyFails) {
    LocalManifestSchema manifest;
    ASSERT_EQ(load_error(manifest, VALID_LOCAL_MANIFEST), "");
    // An absent key gives a null pointer from try_get, while get throws for the same key.
    EXPECT_EQ(manifest.config_files().try_get(3), nullptr);
    try {
        (void)manifest.config_files().get(3);
        ADD_FAILURE() << "found config key 3";
    } catch (const SchemaKeyNotFoundError& error) {
        EXPECT_STREQ(error.what(), "Key '3' not found");
    }
}

TEST(LocalManifestTest, EmptyConfigFilesLoadAsNone) {
    LocalManifestSchema manifest;
    // The replacement text "{}" is not empty, so the member is kept with an empty object; an empty
    // replacement would remove it.
    ASSERT_EQ(load_error(manifest, with_member(VALID_LOCAL_MANIFEST, "configFiles", "{}")), "");
    EXPECT_TRUE(manifest.config_files().empty());
}

struct LocalFailureCase {
    std::string member;
    std::string value;  // JSON text; empty removes the member
    std::string expected_message;
};

class LocalManifestFailureTest : public ::testing::TestWithParam<LocalFailureCase> {};

TEST_P(LocalManifestFailureTest, FailsWithTheMessage) {
    LocalManifestSchema manifest;
    EXPECT_EQ(load_error(manifest, with_member(VALID_LOCAL_MANIFEST, GetParam().member, GetParam().value)),
              GetParam().expected_message);
}

// Nested failures name the path to the item. List elements have no names of their own and repeat
// the list's key, hence 'coreFiles/coreFiles'. Paths that climb out with "..", absolute paths and
// drive-letter paths are all refused. In the last case the JSON escape leaves one backslash
// between the parts, which is also what the expected C++ literal holds.
INSTANTIATE_TEST_SUITE_P(
    Members, LocalManifestFailureTest,
    ::testing::Values(
        LocalFailureCase{"format", "2", "Unsupported local manifest format of '2'; expected to be '1'"},
        LocalFailureCase{"format", "", "Format field of local manifest is missing"},
        LocalFailureCase{"extra", "true", "Key 'extra' is unknown"},
        LocalFailureCase{"variant", "", "Key 'variant' is missing"},
        LocalFailureCase{"variant", R"("")", "Key 'variant' value is blank"},
        LocalFailureCase{"version", R"("1.2")", "Key 'version' value '1.2' is not a Semantic Version number"},
        LocalFailureCase{"version", R"("")", "Key 'version' value is blank"},
        LocalFailureCase{"version", "1", "Key 'version' value is not text"},
        LocalFailureCase{"date", R"("2024-02-30")", "Key 'date' value '2024-02-30' is not an ISO date"},
        LocalFailureCase{"coreFiles", R"(["a", 1])", "Key 'coreFiles/coreFiles' value is not text"},
        LocalFailureCase{
            "coreFiles", R"(["../outside"])",
            "Key 'coreFiles/coreFiles' value '../outside' is not a relative path inside the application directory"},
        LocalFailureCase{
            "coreFiles", R"(["/usr/bin/x"])",
            "Key 'coreFiles/coreFiles' value '/usr/bin/x' is not a relative path inside the application directory"},
        LocalFailureCase{"configFiles", R"({"x": "a.json"})", "Key 'configFiles/x': 'x' is not an integer"},
        LocalFailureCase{"configFiles", R"({"1": ""})", "Key 'configFiles/1' value is blank"},
        LocalFailureCase{"configFiles", R"({"1": 5})", "Key 'configFiles/1' value is not text"},
        LocalFailureCase{
            "configFiles", R"({"1": "C:\\Users\\x.json"})",
            "Key 'configFiles/1' value 'C:\\Users\\x.json' is not a relative path inside the application directory"}));

TEST(LocalManifestTest, SavesInTheProgramFileForm) {
    LocalManifestSchema manifest;
    manifest.set_variant_name("main");
    manifest.set_version_number(VersionNumber::parse("2.1.0"));
    manifest.set_date(std::chrono::year{2024} / 3 / 5);
    manifest.add_core_file("torvix");
    manifest.add_core_file("lib/libx.so");
    // The entry is created under its key first and receives its filename afterwards through the
    // returned reference.
    manifest.add_config_file(1).set_filename("user-config.json");
    const auto expected = try_read_file(DATA_DIR / "local_manifest_saved.json");
    ASSERT_TRUE(expected.has_value());
    // The comparison is on the exact text, so indentation, member order and line endings count,
    // not just the JSON content.
    EXPECT_EQ(manifest.to_file_text(), *expected);
}

TEST(LocalManifestTest, SavedFileLoadsBackToTheSameDocument) {
    LocalManifestSchema original;
    ASSERT_EQ(load_error(original, VALID_LOCAL_MANIFEST), "");
    const std::filesystem::path directory = std::filesystem::path(TORVIX_BINARY_DIR) / "manifest_test_output";
    // The directory must exist before the manifest is written into it.
    std::filesystem::create_directories(directory);
    const std::filesystem::path file = directory / LOCAL_MANIFEST_FILENAME;
    original.save_to_file(file);
    const auto text = try_read_file(file);
    ASSERT_TRUE(text.has_value());
    LocalManifestSchema reloaded;
    ASSERT_EQ(load_error(reloaded, *text), "");
    // Both sides are compared as saved JSON documents, which covers the members without naming
    // them one by one.
    EXPECT_EQ(reloaded.save(), original.save());
    std::filesystem::remove_all(directory);
}

}  // namespace
}  // namespace torvix
