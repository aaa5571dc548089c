#include "common/internet/url_scraper_pool.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/internet/internet_test_process.hpp"
#include "common/internet/internet_test_recorders.hpp"
#include "common/internet/internet_test_server.hpp"
#include "common/internet/url_scraper_factory.hpp"

namespace torvix {
namespace {

using internet_test::InternetTestServer;
using internet_test::RecordedCloseLines;
using internet_test::RecordedProgress;
using internet_test::SimulatedClock;
using internet_test::TemporaryDirectory;
using testing::ElementsAre;
using testing::HasSubstr;

using namespace std::chrono_literals;

std::string percent_encoded(std::string_view text) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) != 0 || c == '-' || c == '.' || c == '_') {
            encoded += c;
        } else {
            encoded += '%';
            encoded += HEX[byte >> 4];
            encoded += HEX[byte & 0x0F];
        }
    }
    return encoded;
}

TEST(UrlScraperPoolTest, RefusesUrlsItCannotFetch) {
    struct Case {
        std::string url;
        std::string expected_error;
    };
    const std::vector<Case> cases = {
        {"http://example.org/directory.json", "Unsupported URL scheme 'http'"},
        {"HTTP://example.org/directory.json", "Unsupported URL scheme 'http'"},
        {"example.org/directory.json", "Unsupported URL scheme ''"},
        {"/directory.json", "Unsupported URL scheme ''"},
        {"ftp://example.org/directory.json", "Unsupported URL scheme 'ftp'"},
        {"https:///directory.json", "URL has no hostname"},
        {"https://user@:443/directory.json", "URL has no hostname"},
        {"https://example.org:port/x", "URL has invalid port number: 'port' is not a whole number from 0 to 65535"},
        {"https://example.org:70000/x", "URL has invalid port number: '70000' is not a whole number from 0 to 65535"},
        {"file://localhost/etc/hostname", "URL has a redundant hostname"},
        {"file://example.org/etc/hostname", "URL has a redundant hostname"},
        {"file://:8080/etc/hostname", "URL has a redundant port"},
        {"file://:x/etc/hostname", "URL has an invalid and redundant port"},
        {"file://", "URL has no path"},
        {"file:?query", "URL has no path"},
    };
    RecordedCloseLines close_lines;
    {
        UrlScraperPool pool({}, close_lines.callback());
        for (const Case& c : cases) {
            SCOPED_TRACE(c.url);
            RecordedProgress progress;
            const ScrapeResult result = pool.scraper().try_scrape_url(c.url, progress.callback());
            EXPECT_EQ(result.error_message, c.expected_error);
            EXPECT_EQ(result.redirection_url, std::nullopt);
            EXPECT_TRUE(result.content.empty());
            EXPECT_TRUE(progress.events.empty());
        }
    }
    EXPECT_TRUE(close_lines.lines.empty());
}

TEST(UrlScraperPoolTest, FetchesFileUrls) {
    TemporaryDirectory directory;
    std::ofstream(directory.path() / "directory.json") << "{}";
    const std::string root = directory.path().string();
    UrlScraperPool pool;
    RecordedProgress progress;
    const ScrapeResult found = pool.try_scrape_url("file://" + root + "/directory.json", progress.callback());
    EXPECT_EQ(found.error_message, std::nullopt);
    EXPECT_EQ(found.content, "{}");
    EXPECT_THAT(progress.events, ElementsAre("Reading file '" + root + "/directory.json' [0%]", "Read 2 bytes [100%]"));

    const ScrapeResult missing = pool.try_scrape_url("file://" + root + "/missing.json");
    EXPECT_EQ(missing.error_message, "Cannot read from file '" + root + "/missing.json': No such file or directory");
    EXPECT_EQ(pool.try_scrape_url("file:" + root + "/directory.json").content, "{}");
}

class UrlScraperPoolServerTest : public testing::Test {
protected:
    UrlScraperFactory factory() {
        UrlScraperOptions options;
        options.trusted_ca_file = server().certificates().authority_file;
        options.network_timeout = 20s;
        options.throttle_clock = clock.clock();
        return UrlScraperFactory(options);
    }

    // One server for the suite: making certificates and starting it is the slow part.
    static void SetUpTestSuite() { shared_server = std::make_unique<InternetTestServer>(); }
    static void TearDownTestSuite() { shared_server.reset(); }
    void SetUp() override { ASSERT_NE(shared_server, nullptr) << "the test server did not start"; }

    static const InternetTestServer& server() { return *shared_server; }

    inline static std::unique_ptr<InternetTestServer> shared_server;
    SimulatedClock clock;
};

TEST_F(UrlScraperPoolServerTest, FollowsOneRedirect) {
    const std::string text_url = server().url("/text");
    const std::string redirect_to_text = server().url("/redirect?code=301&location=" + percent_encoded(text_url));
    const auto redirect_message = [](const std::string& status, const std::string& location) {
        return "Redirection response: " + status + ": to '" + location + "'";
    };
    struct Case {
        std::string name;
        std::string url;
        std::optional<std::string> expected_error;
        std::string expected_content;
        std::vector<std::string> expected_redirect_messages;
    };
    const std::vector<Case> cases = {
        {"redirect, then success", server().url("/redirect?code=302&location=" + percent_encoded(text_url)),
         std::nullopt, "Hello from the test server\n", {redirect_message("302 Found", text_url)}},
        {"redirect, then redirect",
         server().url("/redirect?code=302&location=" + percent_encoded(redirect_to_text)),
         "Maximum redirections of 2 reached", "",
         {redirect_message("302 Found", redirect_to_text), redirect_message("301 Moved Permanently", text_url)}},
        {"relative location", server().url("/redirect?code=302&location=/text"), "Unsupported URL scheme ''", "",
         {redirect_message("302 Found", "/text")}},
        {"to a local file", server().url("/redirect?code=302&location=file:///etc/hostname"),
         "Refusing redirection from 'https' to 'file'", "", {redirect_message("302 Found", "file:///etc/hostname")}},
        {"to plain http", server().url("/redirect?code=301&location=" + percent_encoded("http://" + server().host_port() + "/text")),
         "Refusing redirection from 'https' to 'http'", "",
         {redirect_message("301 Moved Permanently", "http://" + server().host_port() + "/text")}},
        {"without location", server().url("/redirect?code=301"),
         "Redirection response: 301 Moved Permanently: without location URL", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto pool = factory().new_pool();
        RecordedProgress progress;
        const ScrapeResult result = pool->scraper().try_scrape_url(c.url, progress.callback());
        EXPECT_EQ(result.error_message, c.expected_error);
        EXPECT_EQ(result.redirection_url, std::nullopt);
        EXPECT_EQ(result.content, c.expected_content);
        std::vector<std::string> redirect_messages;
        for (const std::string& event : progress.events) {
            if (event.starts_with("Redirection response")) redirect_messages.push_back(event);
        }
        EXPECT_EQ(redirect_messages, c.expected_redirect_messages);
    }
}

TEST_F(UrlScraperPoolServerTest, SharesOneConnectionPerAuthorityAndClosesAllWhenLeft) {
    RecordedCloseLines close_lines;
    {
        const auto pool = factory().new_pool(close_lines.callback());
        IUrlScraper& scraper = pool->scraper();
        const ScrapeResult first = scraper.try_scrape_url(server().url("/connection"));
        RecordedProgress second_progress;
        const ScrapeResult second = scraper.try_scrape_url(server().url("/connection"), second_progress.callback());
        ASSERT_TRUE(first.succeeded() && second.succeeded());
        const std::string connection = first.content.substr(0, first.content.find(" request"));
        EXPECT_EQ(first.content, connection + " request 1");
        EXPECT_EQ(second.content, connection + " request 2");
        EXPECT_THAT(second_progress.events, testing::Not(testing::Contains(HasSubstr("Connecting"))));
        // The second request was paced after the first.
        EXPECT_THAT(clock.sleeps, ElementsAre(1500ms, 1500ms));

        // The authority as written selects the fetcher, so this one has its own connection.
        const ScrapeResult other = scraper.try_scrape_url("https://guest@" + server().host_port() + "/connection");
        EXPECT_THAT(other.content, testing::EndsWith(" request 1"));
        EXPECT_NE(other.content.substr(0, other.content.find(" request")), connection);
        EXPECT_TRUE(close_lines.lines.empty());
    }
    const std::string disconnecting = "Disconnecting from '" + server().host_port() + "'";
    EXPECT_THAT(close_lines.lines, ElementsAre(disconnecting, disconnecting));
}

TEST_F(UrlScraperPoolServerTest, ClosesItsFetchersWhenLeftByAnError) {
    RecordedCloseLines close_lines;
    try {
        const auto pool = factory().new_pool(close_lines.callback());
        ASSERT_TRUE(pool->scraper().try_scrape_url(server().url("/text")).succeeded());
        throw std::runtime_error("activity failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_THAT(close_lines.lines, ElementsAre("Disconnecting from '" + server().host_port() + "'"));
}

TEST_F(UrlScraperPoolServerTest, AFailedFetchKeepsTheFetcherForTheNextOne) {
    const auto pool = factory().new_pool();
    IUrlScraper& scraper = pool->scraper();
    EXPECT_EQ(scraper.try_scrape_url(server().url("/status?code=404")).error_message,
              "Request failed with response: 404 Not Found");
    RecordedProgress progress;
    const ScrapeResult result = scraper.try_scrape_url(server().url("/connection"), progress.callback());
    EXPECT_EQ(result.content.substr(result.content.find(" request")), " request 2");
    EXPECT_THAT(progress.events, testing::Not(testing::Contains(HasSubstr("Connecting"))));
}

}  // namespace
}  // namespace torvix
