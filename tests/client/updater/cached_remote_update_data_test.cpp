/*
 * Tests how the update directory and version manifest are fetched, cached and reported when they
 * fail, using files in a scratch directory in place of a server. The directory is loaded first and
 * names the manifest's address, so a directory failure ends the fetch before the manifest is
 * tried. The two documents are cached separately, and only once they have loaded. The fixture
 * keeps one cache across the fetches of a test, which lets a second fetch show what was kept.
 */
#include "client/updater/cached_remote_update_data.hpp"

#include <gtest/gtest.h>

#include "client/updater/updater_test_support.hpp"
#include "common/internet/url_scraper_factory.hpp"
#include "common/output/print/capturing_printer.hpp"

namespace torvix {
namespace {

using updater_test::contains_in_order;
using updater_test::lines_of;
using updater_test::Release;
using updater_test::ScratchDirectory;

const std::vector<Release> RELEASES{{"1.0.0", {{"torvix", "exe"}}, {}, {}}};

// An update directory and a version manifest served from files, fetched with a cache of the
// test's own.
class CachedRemoteUpdateDataTest : public ::testing::Test {
protected:
    // The directory names the manifest by the relative address "versions.json", which resolves
    // against the directory's own URL to manifest_url().
    void write_documents() const {
        scratch.write("directory.json", updater_test::update_directory_json(RELEASES, "versions.json", "a/").dump());
        scratch.write("versions.json", updater_test::version_manifest_json({{"main", RELEASES}}).dump());
    }

    // The printers are cleared first, so checks see the output of the latest fetch alone. The
    // cache is left as it is, because reuse between calls is what several tests examine.
    std::optional<CachedRemoteUpdateData> fetch() {
        normal.clear();
        error.clear();
        return CachedRemoteUpdateData::fetch(cache, directory_url(), factory, normal, error);
    }

    [[nodiscard]] std::string directory_url() const { return scratch.url_of("directory.json"); }
    [[nodiscard]] std::string manifest_url() const { return scratch.url_of("versions.json"); }

    ScratchDirectory scratch;
    RemoteUpdateDataCache cache;
    UrlScraperFactory factory;
    CapturingPrinter normal;
    CapturingPrinter error;
};

TEST_F(CachedRemoteUpdateDataTest, FetchesBothDocumentsOnceAndReusesThem) {
    write_documents();
    const auto first = fetch();
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->update_directory().asset_register().assets().size(), 1U);
    EXPECT_EQ(first->version_manifest().variants().get("main").versions().size(), 1U);
    EXPECT_TRUE(contains_in_order(lines_of(normal.text()),
                                  {"Fetching update directory",
                                   "  Reading file '" + (scratch / "directory.json").string() + "'",
                                   "Fetching version manifest",
                                   "  Reading file '" + (scratch / "versions.json").string() + "'"}))
        << normal.text();
    EXPECT_EQ(error.text(), "");

    // Even a changed or vanished document online is not fetched again.
    std::filesystem::remove(scratch / "directory.json");
    std::filesystem::remove(scratch / "versions.json");
    const auto second = fetch();
    ASSERT_TRUE(second.has_value());
    // Comparing addresses shows that both results refer to the same cached objects, where equal
    // contents could also come from a second load. The files are gone by now, so a new read would
    // have failed.
    EXPECT_EQ(&second->update_directory(), &first->update_directory());
    EXPECT_EQ(&second->version_manifest(), &first->version_manifest());
    EXPECT_EQ(lines_of(normal.text()),
              (std::vector<std::string>{"Reusing cached update directory", "Reusing cached version manifest"}));
}

TEST_F(CachedRemoteUpdateDataTest, UnreachableDirectoryGivesOneErrorLineAndNoManifestAttempt) {
    // No documents have been written yet, so directory.json does not exist.
    EXPECT_FALSE(fetch().has_value());
    const auto errors = lines_of(error.text());
    ASSERT_EQ(errors.size(), 1U);
    EXPECT_TRUE(errors[0].starts_with("Failed to fetch update directory from '" + directory_url() +
                                      "': Cannot read from file '"))
        << errors[0];
    EXPECT_EQ(normal.text().find("version manifest"), std::string::npos) << normal.text();

    // A failed document is fetched again next time.
    write_documents();
    EXPECT_TRUE(fetch().has_value());
    EXPECT_TRUE(contains_in_order(lines_of(normal.text()), {"Fetching update directory", "Fetching version manifest"}));
}

TEST_F(CachedRemoteUpdateDataTest, DocumentFailuresNameTheDocumentAndItsUrl) {
    struct Case {
        std::string directory_text;
        std::string manifest_text;
        std::string error_start;
    };
    // The manifest cases need a directory that loads, or the fetch would end before reaching the
    // manifest. For the same reason, the cases with a broken directory leave the manifest text
    // empty.
    const std::string good_directory = updater_test::update_directory_json(RELEASES, "versions.json", "a/").dump();
    // The expected texts hold markers because the URLs depend on the scratch directory. Syntax
    // errors, overflowing numbers and excessive nesting count as JSON failures; a wrong format
    // number or a wrong value type is reported as an error in a parsed document.
    const std::vector<Case> cases{
        {"{not json", "", "Update directory '{directory}' could not be parsed as JSON: "},
        {R"({"format": 3})", "", "Update directory '{directory}' error: Unsupported update directory format of '3'; "
                                 "expected to be '2'"},
        {good_directory, "[1, 2", "Version manifest '{manifest}' could not be parsed as JSON: "},
        // Numbers out of range and deep nesting are the document's own errors, not the process's end.
        {R"({"format": 1e400})", "", "Update directory '{directory}' could not be parsed as JSON: "
                                     "[json.exception.out_of_range.406] number overflow parsing '1e400'"},
        {good_directory, R"({"format": 2, "variants": {"x": -1e400}})",
         "Version manifest '{manifest}' could not be parsed as JSON: [json.exception.out_of_range.406]"},
        {good_directory, "{\"a\": " + std::string(40000, '[') + std::string(40000, ']') + "}",
         "Version manifest '{manifest}' could not be parsed as JSON: nesting deeper than 256 levels"},
        {good_directory, R"({"format": 2, "variants": [], "x": 1})",
         "Version manifest '{manifest}' error: Key 'variants' value is not a group"},
    };
    for (const auto& test_case : cases) {
        // A directory that loads stays cached even if its manifest fails. Without this reset, the
        // good directory from the "[1, 2" case would be reused in the next one, and its broken
        // text with 1e400 would never be read.
        cache = RemoteUpdateDataCache{};
        scratch.write("directory.json", test_case.directory_text);
        scratch.write("versions.json", test_case.manifest_text);
        EXPECT_FALSE(fetch().has_value());
        std::string expected = test_case.error_start;
        for (const auto& [marker, url] : {std::pair{std::string("{directory}"), directory_url()},
                                          std::pair{std::string("{manifest}"), manifest_url()}}) {
            // Each expected text names one document, so one of the two markers is not found and is
            // skipped. "Update directory '{directory}' error" thus gets the URL between its
            // quotes.
            if (const auto at = expected.find(marker); at != std::string::npos) expected.replace(at, marker.size(), url);
        }
        const auto errors = lines_of(error.text());
        ASSERT_EQ(errors.size(), 1U) << error.text();
        EXPECT_TRUE(errors[0].starts_with(expected)) << errors[0] << "\nexpected: " << expected;
    }
}

TEST_F(CachedRemoteUpdateDataTest, ManifestFailureKeepsTheDirectoryForTheNextAttempt) {
    write_documents();
    std::filesystem::remove(scratch / "versions.json");
    EXPECT_FALSE(fetch().has_value());
    EXPECT_TRUE(lines_of(error.text())[0].starts_with("Failed to fetch version manifest from '" + manifest_url() + "'"));
    // Both files are written again, yet only the manifest is read: the directory was cached by the
    // failed attempt.
    write_documents();
    EXPECT_TRUE(fetch().has_value());
    EXPECT_TRUE(contains_in_order(lines_of(normal.text()), {"Reusing cached update directory", "Fetching version manifest"}));
}

// Equal addresses show that callers share one cache and do not each get their own.
TEST(RemoteUpdateDataCache, ProcessWideCacheIsOneObject) {
    EXPECT_EQ(&RemoteUpdateDataCache::process_wide(), &RemoteUpdateDataCache::process_wide());
}

}  // namespace
}  // namespace torvix
