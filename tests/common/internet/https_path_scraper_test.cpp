/*
 * Runs HttpsPathScraper against a real TLS server on the loopback address, which one suite-wide
 * fixture starts and the tests share. Each test makes its own scrapers, so connections don't carry
 * over from one test to the next. Recorders collect progress and closing reports, and a simulated
 * clock collects the waits between requests, so most tests don't spend that time. The cases cover
 * answers and errors, reuse of the connection, pacing, certificate checks and recovery after an
 * exception.
 */
#include "common/internet/https_path_scraper.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/internet/gzip_decompression.hpp"
#include "common/internet/internet_test_recorders.hpp"
#include "common/internet/internet_test_server.hpp"
#include "common/system/platform.hpp"

namespace torvix {
namespace {

using internet_test::InternetTestServer;
using internet_test::RecordedCloseLines;
using internet_test::RecordedProgress;
using internet_test::SimulatedClock;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::Matcher;

using namespace std::chrono_literals;

// The bytes that the test server's /large and /cut routes send: 0, 1, ... 250, 0, 1, ...
std::string server_pattern(std::size_t size) {
    std::string bytes(size, '\0');
    // 251 doesn't divide the usual block sizes, so a lost or doubled block shows in the
    // comparison. Losing 4,096 bytes, for instance, shifts the pattern by 80, as 4,096 = 16 * 251
    // + 80.
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i % 251);
    return bytes;
}

// What the /gzip route holds once decompressed: 100 lines of 45 bytes, the 4,500 bytes named in
// the expected report.
std::string known_text() {
    std::string text;
    for (int i = 0; i < 100; ++i) text += "The quick brown fox jumps over the lazy dog.\n";
    return text;
}

// Failure comes back as text, so a failed match shows the reason. The limit of 100 times the input
// leaves room for the 4,500 bytes of known text as long as the compressed form has at least 45.
std::string decompressed(const std::string& data) {
    std::string error;
    return try_decompress_gzip(data, data.size() * 100, error).value_or("(not gzip: " + error + ")");
}

// Holds what the tests share: the server lives as long as the suite, while the clock belongs to
// the fixture object, which GoogleTest creates anew for each test. Recorded sleeps therefore start
// out empty.
class HttpsPathScraperTest : public testing::Test {
protected:
    UrlScraperOptions options() {
        UrlScraperOptions options;
        // The server's certificate comes from an authority made for the tests, which a scraper
        // accepts only when told to trust it.
        options.trusted_ca_file = server().certificates().authority_file;
        options.network_timeout = 20s;
        // Scrapers made from these options within one test report their waits to the same clock.
        options.throttle_clock = clock.clock();
        return options;
    }

    HttpsPathScraper new_scraper() { return HttpsPathScraper("127.0.0.1", server().port(), options()); }

    // The first report expected whenever a scraper has to open a connection. Its absence is how
    // the tests recognise a reused one.
    [[nodiscard]] std::string connecting() const { return "Connecting to '" + server().host_port() + "'"; }

    // One server for the suite: making certificates and starting it is the slow part.
    static void SetUpTestSuite() { shared_server = std::make_unique<InternetTestServer>(); }
    // Destroys the server at the end of the suite instead of leaving it to the destruction of
    // static objects at exit.
    static void TearDownTestSuite() { shared_server.reset(); }
    // A fatal failure in SetUp keeps the test body from running, so server() doesn't dereference a
    // null pointer there.
    void SetUp() override { ASSERT_NE(shared_server, nullptr) << "the test server did not start"; }

    // Valid between the suite's set-up and tear-down.
    static const InternetTestServer& server() { return *shared_server; }

    inline static std::unique_ptr<InternetTestServer> shared_server;
    SimulatedClock clock;
};

// Each route stands for one kind of answer, and the table fixes everything the caller can observe:
// error, redirection, content, order of reports and whether the connection survives.
TEST_F(HttpsPathScraperTest, AnswersEachKindOfResponse) {
    struct Case {
        std::string path;
        // Empty means success, and that includes the /cut routes: a body that ends early is
        // delivered as far as it came, marked by a "Received partial" report instead of an error.
        std::optional<std::string> expected_error;
        // The location as the server sent it, so a relative path stays relative. The scraper
        // reports a redirection and leaves following it to the caller. Without a location the
        // field stays empty and the error says so.
        std::optional<std::string> expected_redirection_url;
        // A matcher rather than a string, because the body of /gzip?header=0 is handed over still
        // compressed and has to be unpacked before it can be compared.
        Matcher<const std::string&> expected_content;
        // Reports after the connection and request reports.
        std::vector<Matcher<const std::string&>> expected_events;
        // An HTTP error or bad gzip data leaves the connection open, since the response itself was
        // read to its end. It is lost when the server closes or cuts it.
        bool connected_after;
    };
    const std::string disconnecting = "Disconnecting from '" + server().host_port() + "' at request of server";
    // Percentages come once per mebibyte and are rounded down: of 2,500,000 bytes, 1,048,576 are
    // 41% and 2,097,152 are 83%. A transfer cut at 1,500,000 therefore reports 41% and no 83%. A
    // body of exactly one mebibyte goes from 0% to 100%. The route without a length gives neither
    // a size nor percentages.
    const std::vector<Case> cases = {
        {"/text", std::nullopt, std::nullopt, "Hello from the test server\n",
         {"Size is 27 bytes", "0%", "100%", "100%",
          "Received 27 bytes of type 'text/plain; charset=utf-8' encoded as 'unspecified'"},
         true},
        {"/large?size=2500000", std::nullopt, std::nullopt, server_pattern(2'500'000),
         {"Size is 2,500,000 bytes", "0%", "41%", "83%", "100%", "100%",
          "Received 2,500,000 bytes of type 'application/octet-stream' encoded as 'unspecified'"},
         true},
        {"/large?size=1048576", std::nullopt, std::nullopt, server_pattern(1'048'576),
         {"Size is 1,048,576 bytes", "0%", "100%", "100%",
          "Received 1,048,576 bytes of type 'application/octet-stream' encoded as 'unspecified'"},
         true},
        {"/gzip", std::nullopt, std::nullopt, known_text(),
         {HasSubstr("Size is"), "0%", "100%", "100%", HasSubstr("of type 'text/plain' encoded as 'gzip'"),
          "Decompressed data is 4,500 bytes"},
         true},
        {"/gzip?header=0", std::nullopt, std::nullopt, testing::ResultOf(decompressed, known_text()),
         {HasSubstr("Size is"), "0%", "100%", "100%", HasSubstr("of type 'text/plain' encoded as 'unspecified'")},
         true},
        {"/bad-gzip", "incorrect header check", std::nullopt, "",
         {"Size is 21 bytes", "0%", "100%", "100%", "Received 21 bytes of type 'unspecified' encoded as 'gzip'"},
         true},
        {"/status?code=404", "Request failed with response: 404 Not Found", std::nullopt, "", {}, true},
        {"/status?code=500", "Request failed with response: 500 Internal Server Error", std::nullopt, "", {}, true},
        {"/status?code=303", "Request failed with response: 303 See Other", std::nullopt, "", {}, true},
        {"/redirect?code=301&location=https://example.org/next",
         "Redirection response: 301 Moved Permanently: to 'https://example.org/next'", "https://example.org/next",
         "", {}, true},
        {"/redirect?code=302&location=/relative/path", "Redirection response: 302 Found: to '/relative/path'",
         "/relative/path", "", {}, true},
        {"/redirect?code=301", "Redirection response: 301 Moved Permanently: without location URL", std::nullopt,
         "", {}, true},
        {"/redirect?code=302", "Redirection response: 302 Found: without location URL", std::nullopt, "", {}, true},
        {"/close", std::nullopt, std::nullopt, "closing after this\n",
         {"Size is 19 bytes", "0%", "100%", "100%", "Received 19 bytes of type 'text/plain' encoded as 'unspecified'",
          disconnecting},
         false},
        {"/cut?declared=1000&sent=400", std::nullopt, std::nullopt, server_pattern(400),
         {"Size is 1,000 bytes", "0%", "Received partial 400 bytes",
          "Received 400 bytes of type 'unspecified' encoded as 'unspecified'"},
         false},
        {"/cut?declared=1000&sent=400&tls_close=0", std::nullopt, std::nullopt, server_pattern(400),
         {"Size is 1,000 bytes", "0%", "Received partial 400 bytes",
          "Received 400 bytes of type 'unspecified' encoded as 'unspecified'"},
         false},
        {"/cut?declared=2500000&sent=1500000", std::nullopt, std::nullopt, server_pattern(1'500'000),
         {"Size is 2,500,000 bytes", "0%", "41%", "Received partial 1,500,000 bytes",
          "Received 1,500,000 bytes of type 'unspecified' encoded as 'unspecified'"},
         false},
        {"/no-length", std::nullopt, std::nullopt, known_text(),
         {"Received 4,500 bytes of type 'unspecified' encoded as 'unspecified'", disconnecting}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // A new scraper per case makes these two reports come first. A shared one would report a
        // connection only after it had lost the previous one.
        std::vector<Matcher<const std::string&>> expected_events{connecting(), "Sending GET request '" + c.path + "'"};
        expected_events.insert(expected_events.end(), c.expected_events.begin(), c.expected_events.end());

        HttpsPathScraper scraper = new_scraper();
        RecordedProgress progress;
        const ScrapeResult result = scraper.try_scrape_path(c.path, progress.callback());
        EXPECT_EQ(result.error_message, c.expected_error);
        EXPECT_EQ(result.redirection_url, c.expected_redirection_url);
        EXPECT_THAT(result.content, c.expected_content);
        EXPECT_THAT(progress.events, ElementsAreArray(expected_events));
        EXPECT_EQ(scraper.is_connected(), c.connected_after);

        // Without a progress callback the answer is the same.
        HttpsPathScraper quiet_scraper = new_scraper();
        const ScrapeResult quiet_result = quiet_scraper.try_scrape_path(c.path);
        EXPECT_EQ(quiet_result.error_message, c.expected_error);
        EXPECT_EQ(quiet_result.redirection_url, c.expected_redirection_url);
        EXPECT_THAT(quiet_result.content, c.expected_content);
    }
}

TEST_F(HttpsPathScraperTest, SendsTheRequestHeaders) {
    HttpsPathScraper scraper = new_scraper();
    const ScrapeResult result = scraper.try_scrape_path("/headers");
    ASSERT_TRUE(result.succeeded()) << *result.error_message;
    const std::string user_agent = "User-Agent: Torvix (" + std::string(OPERATING_SYSTEM_IDENTIFIER) + ")\n";
    // The route echoes the request headers one per line. The newline in the expected text makes a
    // match cover the end of the value, so a longer value such as "gzip, br" would fail.
    for (const std::string& header : {std::string("Accept: */*\n"), std::string("Accept-Encoding: gzip\n"),
                                      std::string("Connection: keep-alive\n"), user_agent,
                                      "Host: " + server().host_port() + "\n"}) {
        EXPECT_THAT(result.content, HasSubstr(header));
    }
}

TEST_F(HttpsPathScraperTest, KeepsTheConnectionUntilClosed) {
    HttpsPathScraper scraper = new_scraper();
    RecordedProgress first_progress;
    const ScrapeResult first = scraper.try_scrape_path("/connection", first_progress.callback());
    RecordedProgress second_progress;
    const ScrapeResult second = scraper.try_scrape_path("/connection", second_progress.callback());
    ASSERT_TRUE(first.succeeded() && second.succeeded());
    // The body names the connection and counts the requests made on it, as in "<connection>
    // request 1". The part before " request" must be the same in both answers.
    const std::string connection = first.content.substr(0, first.content.find(" request"));
    EXPECT_EQ(first.content, connection + " request 1");
    EXPECT_EQ(second.content, connection + " request 2");
    EXPECT_EQ(first_progress.events.front(), connecting());
    // Starting with the request, without a connecting report, shows that the connection was
    // reused.
    EXPECT_EQ(second_progress.events.front(), "Sending GET request '/connection'");

    RecordedCloseLines close_lines;
    scraper.close(close_lines.callback());
    EXPECT_THAT(close_lines.lines, ElementsAre("Disconnecting from '" + server().host_port() + "'"));
    EXPECT_FALSE(scraper.is_connected());
    scraper.close(close_lines.callback());
    EXPECT_EQ(close_lines.lines.size(), 1U) << "closing a closed fetcher reports nothing";

    RecordedProgress third_progress;
    const ScrapeResult third = scraper.try_scrape_path("/connection", third_progress.callback());
    EXPECT_THAT(third.content, testing::EndsWith(" request 1"));
    // Both bodies end in "request 1", so a difference between them lies in the name of the
    // connection: this one is new.
    EXPECT_NE(third.content, first.content);
    EXPECT_EQ(third_progress.events.front(), connecting());
}

TEST_F(HttpsPathScraperTest, ReconnectsAfterTheServerClosed) {
    HttpsPathScraper scraper = new_scraper();
    // The server closes after this answer, so the next request has to open a connection by itself
    // instead of failing on the old one.
    ASSERT_TRUE(scraper.try_scrape_path("/close").succeeded());
    RecordedProgress progress;
    const ScrapeResult result = scraper.try_scrape_path("/connection", progress.callback());
    EXPECT_THAT(result.content, testing::EndsWith(" request 1"));
    EXPECT_EQ(progress.events.front(), connecting());
}

TEST_F(HttpsPathScraperTest, PacesConnectingAndEachRequest) {
    HttpsPathScraper scraper = new_scraper();
    // Two requests on one connection make three pacing points: connecting, first request, second
    // request. That leaves two gaps, and so two sleeps.
    ASSERT_TRUE(scraper.try_scrape_path("/text").succeeded());
    ASSERT_TRUE(scraper.try_scrape_path("/text").succeeded());
    // Connecting is the first pacing point; each request waits for the interval.
    EXPECT_THAT(clock.sleeps, ElementsAre(1500ms, 1500ms));
}

TEST_F(HttpsPathScraperTest, PacesRequestsOnTheRealClock) {
    UrlScraperOptions real_options = options();
    // The other options stay as they are. Only the clock changes, so the waits really take place.
    real_options.throttle_clock = ThrottleClock::system();
    HttpsPathScraper scraper("127.0.0.1", server().port(), real_options);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(scraper.try_scrape_path("/text").succeeded());
    ASSERT_TRUE(scraper.try_scrape_path("/text").succeeded());
    // Two waits of 1,500 ms make 3 s. There is no upper bound, because a busy machine may take
    // longer.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 3s);
}

TEST_F(HttpsPathScraperTest, RefusesServersItCannotVerify) {
    struct Case {
        const char* name;
        std::string host;
        // Set when the scraper should trust an authority that did not sign the server's
        // certificate.
        bool trust_other_authority;
        std::string expected_detail;
    };
    // Each case breaks one condition. The first uses the usual address with the wrong authority,
    // the second the right authority with a host name the certificate isn't valid for.
    const std::vector<Case> cases = {
        {"certificate signed by an untrusted authority", "127.0.0.1", true, "certificate"},
        {"certificate for another host name", "localhost", false, "target host name 'localhost'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UrlScraperOptions verifying_options = options();
        if (c.trust_other_authority) verifying_options.trusted_ca_file = server().certificates().other_authority_file;
        HttpsPathScraper scraper(c.host, server().port(), verifying_options);
        const ScrapeResult result = scraper.try_scrape_path("/text");
        // Must stop the case here on an unexpected success, as the next line dereferences the
        // error message.
        ASSERT_FALSE(result.succeeded());
        EXPECT_THAT(*result.error_message, HasSubstr(c.expected_detail));
        EXPECT_TRUE(result.content.empty());
        EXPECT_FALSE(scraper.is_connected());
    }
}

TEST_F(HttpsPathScraperTest, ReportsAServerThatIsNotThere) {
    // A port that was free a moment ago.
    const int socket_fd = socket(AF_INET, SOCK_STREAM, 0);
    // Zero-initialising leaves the port at 0, which asks the system to choose a free one in bind.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    ASSERT_EQ(bind(socket_fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    // Reads back the port that bind chose.
    ASSERT_EQ(getsockname(socket_fd, reinterpret_cast<sockaddr*>(&address), &length), 0);
    // The socket never listened, and after closing it nothing holds the port, so a connection
    // there is refused.
    close(socket_fd);

    // sin_port is in network byte order, while the scraper takes an ordinary number.
    HttpsPathScraper scraper("127.0.0.1", ntohs(address.sin_port), options());
    const ScrapeResult result = scraper.try_scrape_path("/text");
    ASSERT_FALSE(result.succeeded());
    EXPECT_THAT(*result.error_message, HasSubstr("127.0.0.1"));
    EXPECT_FALSE(scraper.is_connected());
}

TEST_F(HttpsPathScraperTest, AnErrorInTheProgressCallbackReachesTheCallerAndLeavesTheFetcherUsable) {
    HttpsPathScraper scraper = new_scraper();
    // 41% is reported after the first mebibyte of 2,500,000 bytes, so the exception strikes in the
    // middle of a body. A report without a percentage compares unequal to 41 and passes.
    const ScrapeProgressCallback failing = [](const std::optional<std::string>&, std::optional<int> percentage) {
        if (percentage == 41) throw std::runtime_error("stop");
    };
    EXPECT_THROW(scraper.try_scrape_path("/large?size=2500000", failing), std::runtime_error);
    // The same scraper must now deliver just the new body, with nothing left over from the
    // abandoned one.
    const ScrapeResult result = scraper.try_scrape_path("/text");
    EXPECT_EQ(result.content, "Hello from the test server\n");
}

}  // namespace
}  // namespace torvix
