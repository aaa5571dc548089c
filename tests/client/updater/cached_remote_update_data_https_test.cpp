/*
 * Checks fetching of the update directory and version manifest against a local HTTPS test server.
 * The first test follows a failed request from the error line to the closing of the connection.
 * The second embeds a manifest address in a directory document, serves that directory over HTTPS
 * or from disk, and checks whether the manifest may be loaded. Both use a stepped clock, so
 * throttling costs no real time.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cctype>

#include "client/updater/cached_remote_update_data.hpp"
#include "client/updater/updater_test_support.hpp"
#include "common/internet/internet_test_server.hpp"
#include "common/internet/url_scraper_factory.hpp"
#include "common/output/print/capturing_printer.hpp"

namespace torvix {
namespace {

// Pacing without waiting: time moves only when the throttle sleeps.
struct SteppedClock {
    ThrottleClock::TimePoint now{};

    // Both functions capture this, so the SteppedClock must outlive every scraper that uses the
    // returned clock and must not move meanwhile. Sleeping advances now at once, so a wait of any
    // length returns immediately.
    ThrottleClock clock() {
        return ThrottleClock{[this] { return now; }, [this](ThrottleClock::Duration duration) { now += duration; }};
    }
};

TEST(CachedRemoteUpdateDataOverHttps, FailedFetchIsReportedAndTheConnectionClosedOnTheNormalPrinter) {
    const internet_test::InternetTestServer server;
    SteppedClock stepped;
    UrlScraperOptions options;
    options.trusted_ca_file = server.certificates().authority_file;
    options.throttle_clock = stepped.clock();
    const UrlScraperFactory factory(options);
    RemoteUpdateDataCache cache;
    CapturingPrinter normal;
    CapturingPrinter error;
    const std::string url = server.url("/status?code=404");

    EXPECT_FALSE(CachedRemoteUpdateData::fetch(cache, url, factory, normal, error).has_value());

    EXPECT_EQ(error.text(), "Failed to fetch update directory from '" + url +
                                "': Request failed with response: 404 Not Found\n");
    const auto lines = updater_test::lines_of(normal.text());
    EXPECT_TRUE(updater_test::contains_in_order(
        lines, {"Fetching update directory", "  Connecting to '" + server.host_port() + "'",
                "  Sending GET request '/status?code=404'"}))
        << normal.text();
    ASSERT_FALSE(lines.empty());
    // The connection is closed after a failure too, and that is the last thing printed. The
    // assertion before this is fatal because back() on an empty vector is undefined.
    EXPECT_EQ(lines.back(), "Disconnecting from '" + server.host_port() + "'");
    EXPECT_EQ(normal.text().find("version manifest"), std::string::npos);
}

// Encodes every byte that isalnum() does not accept, so JSON fits in a query value: '{' is 0x7B,
// whose halves 7 and 11 give "%7B". The conversion to unsigned char is needed because a negative
// char would be invalid for isalnum() and give a negative index into HEX.
std::string percent_encoded(std::string_view text) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) != 0) {
            encoded += c;
        } else {
            encoded += '%';
            encoded += HEX[byte >> 4];
            encoded += HEX[byte & 0x0F];
        }
    }
    return encoded;
}

// The version manifest's address is taken from the update directory, whose server must not
// be able to send the updater to local files or unprotected connections; documents are also
// bounded in size.
TEST(CachedRemoteUpdateDataOverHttps, VersionManifestAddressesAndSizesAreChecked) {
    const internet_test::InternetTestServer server;
    const updater_test::ScratchDirectory scratch;
    // Opening a FIFO for reading normally blocks until a writer appears, and none ever does here.
    // A fetch that opened it that way would hang instead of failing.
    ASSERT_EQ(mkfifo((scratch / "fifo").c_str(), 0600), 0);
    const std::vector<updater_test::Release> releases{{"1.0.0", {{"torvix", "exe"}}, {}, {}}};
    const std::string manifest_text = updater_test::version_manifest_json({{"main", releases}}).dump();
    // There is no leading slash, so this is a relative address that takes its scheme and host from
    // the directory's URL.
    const std::string document_path = "document?text=" + percent_encoded(manifest_text);
    const std::string refused_file = "Refusing address with scheme 'file' in a document fetched over HTTPS";
    SteppedClock stepped;
    UrlScraperOptions options;
    options.trusted_ca_file = server.certificates().authority_file;
    options.throttle_clock = stepped.clock();
    // The size case asks for 4097 bytes, one over this limit. The endless document never finishes,
    // so the limit has to be applied while data arrives, not afterwards.
    options.max_document_size = 4096;
    const UrlScraperFactory factory(options);
    struct Case {
        const char* name;
        bool directory_over_https;
        std::string manifest_url;
        // The error line's end after the manifest's URL, or nothing when both documents load.
        std::optional<std::string> expected_error;
    };
    const std::vector<Case> cases = {
        {"relative address, so HTTPS as well", true, document_path, std::nullopt},
        {"HTTPS address", true, server.url("/" + document_path), std::nullopt},
        {"endless device", true, "file:///dev/zero", refused_file},
        {"FIFO", true, scratch.url_of("fifo"), refused_file},
        {"local file", true, scratch.url_of("versions.json"), refused_file},
        {"unprotected connection", true, "http://" + server.host_port() + "/" + document_path,
         "Refusing address with scheme 'http' in a document fetched over HTTPS"},
        {"document over its size limit", true, server.url("/large?size=4097"),
         "Response exceeds the size limit of 4,096 bytes"},
        {"endless document", true, server.url("/endless"), "Response exceeds the size limit of 4,096 bytes"},
        // Updates served from disk may name local files, but only regular ones.
        {"local file from a local directory", false, scratch.url_of("versions.json"), std::nullopt},
        {"endless device from a local directory", false, "file:///dev/zero",
         "Cannot read from file '/dev/zero': Not a regular file"},
        {"FIFO from a local directory", false, scratch.url_of("fifo"),
         "Cannot read from file '" + (scratch / "fifo").string() + "': Not a regular file"},
    };
    // The file exists and holds a valid manifest, so its refusal under an HTTPS directory comes
    // from the address alone. The same address loads when the directory is local.
    scratch.write("versions.json", manifest_text);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string directory_text = updater_test::update_directory_json(releases, c.manifest_url, "a/").dump();
        scratch.write("directory.json", directory_text);
        const std::string directory_url = c.directory_over_https
                                              ? server.url("/document?text=" + percent_encoded(directory_text))
                                              : scratch.url_of("directory.json");
        // With a shared cache, the directory of the first case would be reused and later manifest
        // addresses would never be tried.
        RemoteUpdateDataCache cache;
        CapturingPrinter normal;
        CapturingPrinter error;
        const auto fetched = CachedRemoteUpdateData::fetch(cache, directory_url, factory, normal, error);
        // The directory loads in every case, which pins a failure to the manifest.
        EXPECT_NE(cache.update_directory, nullptr);
        if (!c.expected_error) {
            EXPECT_TRUE(fetched.has_value()) << error.text();
            EXPECT_EQ(error.text(), "");
            continue;
        }
        EXPECT_FALSE(fetched.has_value());
        const std::string shown_url =
            c.manifest_url == document_path ? server.url("/" + document_path) : c.manifest_url;
        EXPECT_EQ(error.text(),
                  "Failed to fetch version manifest from '" + shown_url + "': " + *c.expected_error + "\n");
    }
}

}  // namespace
}  // namespace torvix
