#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <fstream>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "common/internet/internet_test_process.hpp"
#include "common/internet/internet_test_recorders.hpp"
#include "common/internet/internet_test_server.hpp"
#include "common/internet/url_scraper_pool.hpp"

namespace torvix {
namespace {

using internet_test::InternetTestServer;
using internet_test::SimulatedClock;
using internet_test::TemporaryDirectory;

using namespace std::chrono_literals;

constexpr std::uint64_t DOCUMENT_LIMIT = 65'536;

// Peak resident memory of this process so far, in bytes.
std::uint64_t peak_resident_bytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<std::uint64_t>(usage.ru_maxrss) * 1024;
}

// Fetches with small limits, so that each limit is reached with little data and time: a
// document limit of 64 KiB, a deadline of 3 s and at least 100 bytes a second over 2 s.
class FetchLimitsTest : public testing::Test {
protected:
    UrlScraperOptions options() {
        UrlScraperOptions options;
        options.trusted_ca_file = server().certificates().authority_file;
        options.network_timeout = 20s;
        options.transfer_limits = TransferLimits{.deadline = 3s, .low_speed_limit = 100, .low_speed_time = 2s};
        options.max_document_size = DOCUMENT_LIMIT;
        options.throttle_clock = clock.clock();
        return options;
    }

    // One server for the suite: making certificates and starting it is the slow part.
    static void SetUpTestSuite() { shared_server = std::make_unique<InternetTestServer>(); }
    static void TearDownTestSuite() { shared_server.reset(); }
    void SetUp() override { ASSERT_NE(shared_server, nullptr) << "the test server did not start"; }

    static const InternetTestServer& server() { return *shared_server; }

    inline static std::unique_ptr<InternetTestServer> shared_server;
    SimulatedClock clock;
    TemporaryDirectory directory;
};

TEST_F(FetchLimitsTest, EachFetchEndsAtItsLimitWithItsOwnLine) {
    const std::string root = directory.path().string();
    ASSERT_EQ(mkfifo((directory.path() / "fifo").c_str(), 0600), 0);
    std::ofstream(directory.path() / "over.json") << std::string(DOCUMENT_LIMIT + 1, 'x');
    std::ofstream(directory.path() / "at.json") << std::string(DOCUMENT_LIMIT, 'x');
    const auto response_over = [](const std::string& limit) {
        return "Response exceeds the size limit of " + limit + " bytes";
    };
    const std::string too_slow = "Transfer too slow: fewer than 100 bytes per second over 2 seconds";
    struct Case {
        const char* name;
        // A path on the test server, or a whole URL.
        std::string url;
        // The size that the fetch names, if any.
        std::optional<std::uint64_t> max_content_size;
        // The size of the content, or the error.
        std::variant<std::size_t, std::string> expected;
    };
    const std::vector<Case> cases = {
        {"document at the limit", "/large?size=65536", std::nullopt, std::size_t{65'536}},
        {"document one byte over", "/large?size=65537", std::nullopt, response_over("65,536")},
        {"endless document", "/endless", std::nullopt, response_over("65,536")},
        {"endless document declaring its length", "/endless?declared=10737418240", std::nullopt,
         response_over("65,536")},
        {"asset of its expected size", "/large?size=1500", 1500, std::size_t{1500}},
        {"asset one byte over its expected size", "/large?size=1501", 1500, response_over("1,500")},
        {"endless asset", "/endless", 1500, response_over("1,500")},
        {"random data grows under gzip, yet fits", "/random-gzip?size=100000", 100'000, std::size_t{100'000}},
        {"gzip bomb, cut in transfer", "/gzip-bomb?members=1024", std::nullopt, response_over("77,824")},
        {"gzip bomb, cut in decompression", "/gzip-bomb?members=1024", 2'097'152,
         std::string("Decompressed data exceeds the size limit of 2,097,152 bytes")},
        {"two bytes a second", "/slow?rate=2&size=1000", std::nullopt, too_slow},
        {"a server that never answers", "/silent", std::nullopt, too_slow},
        {"fast enough, but not done by the deadline", "/slow?rate=1024&size=100000", 100'000,
         std::string("Fetch exceeded its deadline of 3 seconds")},
        {"file at the limit", "file://" + root + "/at.json", std::nullopt, std::size_t{65'536}},
        {"file one byte over", "file://" + root + "/over.json", std::nullopt,
         "Cannot read from file '" + root + "/over.json': File exceeds the size limit of 65,536 bytes"},
        {"endless device", "file:///dev/zero", std::nullopt,
         std::string("Cannot read from file '/dev/zero': Not a regular file")},
        {"FIFO without a writer", "file://" + root + "/fifo", std::nullopt,
         "Cannot read from file '" + root + "/fifo': Not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UrlScraperPool pool(options());
        const std::string url = c.url.starts_with("/") ? server().url(c.url) : c.url;
        const ScrapeResult result = pool.try_scrape_url(url, {}, c.max_content_size);
        if (const auto* expected_size = std::get_if<std::size_t>(&c.expected)) {
            EXPECT_EQ(result.error_message, std::nullopt);
            EXPECT_EQ(result.content.size(), *expected_size);
        } else {
            EXPECT_EQ(result.error_message, std::get<std::string>(c.expected));
            EXPECT_TRUE(result.content.empty());
        }
        // A fetch stopped halfway leaves the pool usable.
        EXPECT_EQ(pool.try_scrape_url(server().url("/text")).content, "Hello from the test server\n");
    }
}

TEST_F(FetchLimitsTest, AGzipBombTakesNoMoreMemoryThanItsLimit) {
    UrlScraperPool pool(options());
    const std::uint64_t peak_before = peak_resident_bytes();
    // A mebibyte on the wire that would decompress to a gibibyte.
    const ScrapeResult result = pool.try_scrape_url(server().url("/gzip-bomb?members=1024"), {}, 4'194'304);
    EXPECT_EQ(result.error_message, "Decompressed data exceeds the size limit of 4,194,304 bytes");
    EXPECT_LT(peak_resident_bytes() - peak_before, std::uint64_t{256} << 20);
}

}  // namespace
}  // namespace torvix
