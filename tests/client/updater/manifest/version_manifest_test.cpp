/*
 * Loads version manifests from JSON text and checks the tree they give, from variants to versions
 * to launch, core and config files, along with the message for a document that breaks a rule.
 * Small builders nest raw JSON from the inside out: a version's files, then the version under its
 * number, then the variant "main". Tests load the result through load_error, where an empty
 * message means success, and then read the schema or save it back. Expected paths allow for the
 * platform's separator, since core file names are shown and saved in that form.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "client/updater/manifest/manifest_test_support.hpp"
#include "client/updater/manifest/version_manifest_schema.hpp"
#include "common/system/platform.hpp"

namespace torvix {
namespace {

using manifest_test::load_error;
using manifest_test::parse_json;

// Both digests are 56 hexadecimal digits, the length SHA3-224 needs, so failures in the cases
// below come from the part each case alters.
const std::string DIGEST_APP = "6b4e03423667dbb73b6e15454f0eb1abd4597f9a1b078e3f5b5a6bc7";
const std::string DIGEST_LIB = "0000000000000000000000000000000000000000000000000000abcd";

// A version object with the given launch files and core files.
std::string version_json(const std::string& launch_files, const std::string& core_files,
                         const std::string& config_files = R"({"1": "user-config.json"})") {
    // The three file arguments are inserted as raw JSON, so a case can pass a faulty object to
    // reach one particular check. The date and log are fixed; tests that need other values write
    // the version object out by hand.
    return R"({"date": "2024-03-05", "log": "* Fixed things", "launchFiles": )" + launch_files + R"(, "coreFiles": )" +
           core_files + R"(, "configFiles": )" + config_files + "}";
}

// One file carries the exe flag and the other leaves it out, so loading and saving are both tried
// with the optional member present and absent. Launch files in the valid documents must name
// bin/torvix to match an entry here.
std::string standard_core_files() {
    return R"({"bin/torvix": {"digest": ")" + DIGEST_APP + R"(", "exe": true}, "lib/x.so": {"digest": ")" + DIGEST_LIB +
           R"("}})";
}

// A manifest with one variant "main" holding the given versions object.
std::string manifest_with_versions(const std::string& versions) {
    return R"({"format": 2, "variants": {"main": {"summary": "The main line", "versions": )" + versions + "}}}";
}

// The number 2.1.0 must agree with VERSION_PATH, which the expected failure messages start from.
std::string manifest_with_version(const std::string& version) {
    return manifest_with_versions(R"({"2.1.0": )" + version + "}");
}

TEST(VersionManifestTest, LoadsVariantsVersionsAndFiles) {
    VersionManifestSchema manifest;
    // The first version is filled in and the second is a pre-release with three empty file
    // objects, which is also valid.
    const std::string json =
        manifest_with_versions(R"({"2.0.0": )" + version_json(R"({"linux": "bin/torvix"})", standard_core_files()) +
                               R"(, "2.1.0-rc.1": )" + version_json("{}", "{}", "{}") + "}");
    ASSERT_EQ(load_error(manifest, json), "");
    const IVersionManifest& view = manifest;
    EXPECT_EQ(view.format(), 2);
    const IVariant& variant = view.variants().get("main");
    EXPECT_EQ(variant.name(), "main");
    EXPECT_EQ(variant.summary(), "The main line");
    EXPECT_EQ(variant.versions().keys(),
              (std::vector<VersionNumber>{VersionNumber::parse("2.0.0"), VersionNumber::parse("2.1.0-rc.1")}));
    // A number built from its parts finds the entry whose key was parsed from the text "2.0.0", so
    // lookup goes by value.
    const IVersion& version = variant.versions().get(VersionNumber(2, 0, 0));
    EXPECT_EQ(version.number().text(), "2.0.0");
    // Dividing a chrono year by a month and a day builds a calendar date, here 5 March 2024.
    EXPECT_EQ(version.date(), std::chrono::year{2024} / 3 / 5);
    EXPECT_EQ(version.log(), "* Fixed things");
    const ILaunchFile& launch = version.launch_files().get("linux");
    EXPECT_EQ(launch.operating_system(), "linux");
    EXPECT_EQ(launch.filename(), std::filesystem::path("bin/torvix"));
    const auto core_files = version.core_files();
    ASSERT_EQ(core_files.size(), 2u);
    // Core files are found by path equality.
    const ICoreFile& app = core_files.get("./bin//torvix");
    EXPECT_EQ(app.filename(), std::filesystem::path("bin/torvix"));
    EXPECT_EQ(app.digest(), HexDigest::parse(DIGEST_APP));
    // The flag is optional: true here, and for lib/x.so without a value, which is not the same as
    // false.
    EXPECT_EQ(app.exe(), true);
    EXPECT_FALSE(core_files.get("lib/x.so").exe().has_value());
    // Config file keys are text in JSON, "1" here, but are looked up as integers.
    EXPECT_EQ(version.config_files().get(1).filename(), std::filesystem::path("user-config.json"));
    EXPECT_TRUE(variant.versions().get(VersionNumber::parse("2.1.0-rc.1")).launch_files().empty());
}

TEST(VersionManifestTest, ReleaseAndPreReleaseKeysAreTwoVersions) {
    VersionManifestSchema manifest;
    // Both versions share one body, so their keys are the sole difference. Were the pre-release
    // part left out of key comparison, they would merge into one entry.
    const std::string empty_version = version_json("{}", "{}", "{}");
    ASSERT_EQ(load_error(manifest, manifest_with_versions(R"({"1.0.0": )" + empty_version + R"(, "1.0.0-rc.1": )" +
                                                          empty_version + "}")),
              "");
    EXPECT_EQ(manifest.variants().get("main").versions().size(), 2u);
}

TEST(VersionManifestTest, RepeatedMemberKeepsTheLaterValueInTheEarlierPlace) {
    VersionManifestSchema manifest;
    // The name "main" occurs twice in one JSON object. The first occurrence fixes its place and
    // the last fixes its value, so the keys read main, beta while the summary is "second".
    // Removing and re-adding the member would give beta, main instead.
    const std::string json = R"({"format": 2, "variants": {"main": {"summary": "first", "versions": {}},
        "beta": {"summary": "b", "versions": {}}, "main": {"summary": "second", "versions": {}}}})";
    ASSERT_EQ(load_error(manifest, json), "");
    EXPECT_EQ(manifest.variants().keys(), (std::vector<std::string>{"main", "beta"}));
    EXPECT_EQ(manifest.variants().get("main").summary(), "second");
}

// A path as keys and messages show it: the platform's text form, with "\\" on Windows.
std::string shown(std::string path) {
    // On Windows "bin/other" becomes "bin\other"; elsewhere the text is unchanged. Config file
    // names are expected without this step, because their messages quote the document's own text.
    if constexpr (PLATFORM == Platform::WINDOWS) std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

struct VersionFailureCase {
    std::string description;
    // Escapes inside these raw strings reach the JSON parser undecoded. In "..\\torvix.exe" JSON
    // turns the two backslashes into one, and the expected message, an ordinary literal, yields
    // one as well.
    std::string manifest_json;
    // A key that fails to parse reads "Key 'path': 'text' is not ...", while a refused value reads
    // "Key 'path' value 'text' is not ...". The path joins the member names from the root with
    // slashes.
    std::string expected_message;
};

class VersionManifestFailureTest : public ::testing::TestWithParam<VersionFailureCase> {};

TEST_P(VersionManifestFailureTest, FailsWithTheMessage) {
    // A new schema object for each case keeps one failed load from affecting the next.
    VersionManifestSchema manifest;
    EXPECT_EQ(load_error(manifest, GetParam().manifest_json), GetParam().expected_message);
}

// Leads to the version that manifest_with_version builds; if the variant name or number changes
// there, it must change here too.
const std::string VERSION_PATH = "variants/main/versions/2.1.0";

// Core file names are keys, yet a refused one is quoted both in the path and as the value. Launch
// files must stay inside the application directory and also name a core file. An empty launch file
// is reported as blank, but an empty digest as not a digest. Control and bidirectional characters
// appear as code points, so a line break in a name shows as <U+000A> and the message stays on one
// line.
INSTANTIATE_TEST_SUITE_P(
    Manifests, VersionManifestFailureTest,
    ::testing::Values(
        VersionFailureCase{"wrong format", R"({"format": 1, "variants": {}})",
                           "Unsupported version manifest format of '1'; expected to be '2'"},
        VersionFailureCase{"root list", "[]", "Schema of version manifest has invalid root type of 'list'"},
        VersionFailureCase{"missing variants", R"({"format": 2})", "Key 'variants' is missing"},
        VersionFailureCase{"blank variant name", R"({"format": 2, "variants": {"": {}}})", "Key 'variants/' is blank"},
        VersionFailureCase{"variant missing summary", R"({"format": 2, "variants": {"main": {"versions": {}}}})",
                           "Key 'variants/main/summary' is missing"},
        VersionFailureCase{"bad version key", manifest_with_versions(R"({"1.2": {}})"),
                           "Key 'variants/main/versions/1.2': '1.2' is not a Semantic Version number"},
        VersionFailureCase{
            "launch file not a core file",
            manifest_with_version(version_json(R"({"linux": "bin/other"})", standard_core_files())),
            "Key '" + VERSION_PATH + "/launchFiles/linux' value '" + shown("bin/other") + "' is not a member of core files"},
        VersionFailureCase{"launch file blank",
                           manifest_with_version(version_json(R"({"linux": ""})", standard_core_files())),
                           "Key '" + VERSION_PATH + "/launchFiles/linux' value is blank"},
        VersionFailureCase{
            "launch file outside",
            manifest_with_version(version_json(R"({"win32": "..\\torvix.exe"})", standard_core_files())),
            "Key '" + VERSION_PATH +
                "/launchFiles/win32' value '..\\torvix.exe' is not a relative path inside the application directory"},
        VersionFailureCase{
            "core file outside",
            manifest_with_version(version_json("{}", R"({"../../etc/cron.d/x": {"digest": ")" + DIGEST_APP + R"("}})")),
            "Key '" + VERSION_PATH + "/coreFiles/" + shown("../../etc/cron.d/x") + "' value '" +
                shown("../../etc/cron.d/x") + "' is not a relative path inside the application directory"},
        VersionFailureCase{
            "core file absolute",
            manifest_with_version(version_json("{}", R"({"/usr/bin/torvix": {"digest": ")" + DIGEST_APP + R"("}})")),
            "Key '" + VERSION_PATH + "/coreFiles/" + shown("/usr/bin/torvix") + "' value '" +
                shown("/usr/bin/torvix") + "' is not a relative path inside the application directory"},
        VersionFailureCase{"core file exe text",
                           manifest_with_version(version_json("{}", R"({"bin/torvix": {"digest": ")" + DIGEST_APP +
                                                                        R"(", "exe": "yes"}})")),
                           "Key '" + VERSION_PATH + "/coreFiles/" + shown("bin/torvix") + "/exe' value is not a boolean"},
        VersionFailureCase{
            "core file digest short",
            manifest_with_version(version_json("{}", R"({"bin/torvix": {"digest": "abcd"}})")),
            "Key '" + VERSION_PATH + "/coreFiles/" + shown("bin/torvix") +
                "/digest' value 'abcd' is not a SHA3-224 hexadecimal digest"},
        VersionFailureCase{
            "core file digest empty", manifest_with_version(version_json("{}", R"({"bin/torvix": {"digest": ""}})")),
            "Key '" + VERSION_PATH + "/coreFiles/" + shown("bin/torvix") +
                "/digest' value '' is not a SHA3-224 hexadecimal digest"},
        VersionFailureCase{"core file digest number",
                           manifest_with_version(version_json("{}", R"({"bin/torvix": {"digest": 5}})")),
                           "Key '" + VERSION_PATH + "/coreFiles/" + shown("bin/torvix") + "/digest' value is not text"},
        VersionFailureCase{"config key not integer",
                           manifest_with_version(version_json("{}", "{}", R"({"one": "a.json"})")),
                           "Key '" + VERSION_PATH + "/configFiles/one': 'one' is not an integer"},
        VersionFailureCase{
            "config file outside", manifest_with_version(version_json("{}", "{}", R"({"1": "/home/u/.config"})")),
            // A config file's name is checked as the text the document gives.
            "Key '" + VERSION_PATH +
                "/configFiles/1' value '/home/u/.config' is not a relative path inside the application directory"},
        // Names that would not show as themselves: reversed, or breaking a log line.
        VersionFailureCase{"variant name with a right-to-left override",
                           R"({"format": 2, "variants": {"main\u202Egpj.exe": {"summary": "s", "versions": {}}}})",
                           "Key 'variants/main<U+202E>gpj.exe' value 'main<U+202E>gpj.exe' holds U+202E, a control or "
                           "bidirectional-override character, which a name may not hold"},
        VersionFailureCase{
            "core file name with a line break",
            manifest_with_version(version_json("{}", R"({"bin/x\nDone": {"digest": ")" + DIGEST_APP + R"("}})")),
            "Key '" + VERSION_PATH + "/coreFiles/" + shown("bin/x<U+000A>Done") + "' value '" +
                shown("bin/x<U+000A>Done") +
                "' holds U+000A, a control or bidirectional-override character, which a name may not hold"},
        VersionFailureCase{
            "config file with an isolate", manifest_with_version(version_json("{}", "{}", R"({"1": "a\u2067b.json"})")),
            "Key '" + VERSION_PATH +
                "/configFiles/1' value 'a<U+2067>b.json' holds U+2067, a control or bidirectional-override character, "
                "which a name may not hold"},
        VersionFailureCase{
            "date ordinal",
            manifest_with_version(
                R"({"date": "2024-065", "log": "l", "launchFiles": {}, "coreFiles": {}, "configFiles": {}})"),
            "Key '" + VERSION_PATH + "/date' value '2024-065' is not an ISO date"},
        VersionFailureCase{
            "missing log",
            manifest_with_version(R"({"date": "2024-03-05", "launchFiles": {}, "coreFiles": {}, "configFiles": {}})"),
            "Key '" + VERSION_PATH + "/log' is missing"}),
    [](const ::testing::TestParamInfo<VersionFailureCase>& info) {
        // Test names may hold only letters, digits and underscores, so the hyphens in "variant
        // name with a right-to-left override" are replaced along with the spaces.
        std::string name = info.param.description;
        for (char& c : name) {
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        }
        return name;
    });

TEST(VersionManifestTest, LaunchFileMatchesCoreFileAsAPath) {
    VersionManifestSchema manifest;
    // The spelling "./bin//torvix" normalises to "bin/torvix", so both launch files pass the
    // membership check against a single core file.
    const std::string json = manifest_with_version(
        version_json(R"({"linux": "./bin//torvix", "darwin": "bin/torvix"})", standard_core_files()));
    ASSERT_EQ(load_error(manifest, json), "");
    // Entries are keyed by operating system, so two that name the same file both remain.
    EXPECT_EQ(manifest.variants().get("main").versions().get(VersionNumber(2, 1, 0)).launch_files().size(), 2u);
}

TEST(VersionManifestTest, WeekDatesAndBasicDatesAreReleaseDates) {
    VersionManifestSchema manifest;
    // Week 1 of 2024 starts on Monday 1 January, so week 10 starts 63 days later, on 4 March, and
    // its day 2 is 5 March. The basic form "20240306" leaves out the hyphens. An ordinal date such
    // as "2024-065" is refused in the failure table above.
    const std::string json = manifest_with_versions(
        R"({"1.0.0": {"date": "2024-W10-2", "log": "l", "launchFiles": {}, "coreFiles": {}, "configFiles": {}},
            "1.0.1": {"date": "20240306", "log": "l", "launchFiles": {}, "coreFiles": {}, "configFiles": {}}})");
    ASSERT_EQ(load_error(manifest, json), "");
    const auto versions = manifest.variants().get("main").versions();
    EXPECT_EQ(versions.get(VersionNumber(1, 0, 0)).date(), std::chrono::year{2024} / 3 / 5);
    EXPECT_EQ(versions.get(VersionNumber(1, 0, 1)).date(), std::chrono::year{2024} / 3 / 6);
}

TEST(VersionManifestTest, SavesBackTheLoadedDocument) {
    VersionManifestSchema manifest;
    const std::string json = manifest_with_version(version_json(R"({"linux": "bin/torvix"})", standard_core_files()));
    ASSERT_EQ(load_error(manifest, json), "");
    // Paths are saved in the platform's text form.
    std::string saved = json;
    // Adjusts the expected document rather than the saved one. The new separator has to be written
    // as a JSON escape, because this text is parsed again below.
    if constexpr (PLATFORM == Platform::WINDOWS) {
        for (const std::string_view folder : {"bin/", "lib/"}) {
            // The search resumes at the same position, which no longer matches once its slash is
            // gone, so the loop moves on and ends. Repeating it matters because "bin/" occurs
            // twice, in the launch file and in the core file's key.
            for (auto at = saved.find(folder); at != std::string::npos; at = saved.find(folder, at)) {
                // Both folder names have three letters, so at + 3 is the slash. The literal is two
                // backslashes, which JSON reads as one.
                saved.replace(at + 3, 1, "\\\\");
            }
        }
    }
    // Comparing parsed values ignores spacing. It also shows that lib/x.so, loaded without an exe
    // member, does not gain one on saving.
    EXPECT_EQ(*manifest.save(), parse_json(saved));
}

}  // namespace
}  // namespace torvix
