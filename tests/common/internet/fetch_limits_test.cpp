/*
 * Runs real fetches through UrlScraperPool against a local test server and local files, and checks
 * how each limit ends them: size, decompressed size, lowest speed, deadline, pace and a stop
 * request. The fixture holds one server for the whole suite and supplies options with small
 * limits, which the tests pass to pools of their own or first adjust. Results come back either as
 * content in a ScrapeResult or piece by piece through a sink. Several tests then fetch again from
 * the same pool, to show what state an ended fetch leaves behind. Some cases wait in real time, so
 * their time bounds are loose.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <future>
#include <memory>
#include <stop_token>
#include <string>
#include <thread>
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
    // Linux gives ru_maxrss in KiB, hence the factor. The value is a high-water mark that does not
    // fall when memory is freed, so a later reading minus an earlier one cannot drop below zero.
    return static_cast<std::uint64_t>(usage.ru_maxrss) * 1024;
}

// Fetches with small limits, so that each limit is reached with little data and time: a
// document limit of 64 KiB, a deadline of 3 s and at least 100 bytes a second over 2 s.
class FetchLimitsTest : public testing::Test {
protected:
    UrlScraperOptions options() {
        UrlScraperOptions options;
        options.trusted_ca_file = server().certificates().authority_file;
        // Longer than the deadline and the low-speed time below, so that one of those ends a
        // stalled transfer first and its own error line appears.
        options.network_timeout = 20s;
        options.transfer_limits = TransferLimits{.deadline = 3s, .low_speed_limit = 100, .low_speed_time = 2s};
        options.max_document_size = DOCUMENT_LIMIT;
        options.throttle_clock = clock.clock();
        return options;
    }

    // One server for the suite: making certificates and starting it is the slow part.
    static void SetUpTestSuite() { shared_server = std::make_unique<InternetTestServer>(); }
    static void TearDownTestSuite() { shared_server.reset(); }
    // If starting the server throws in SetUpTestSuite, the pointer stays null. A fatal failure
    // here keeps the test body from running, so server() is not dereferenced there.
    void SetUp() override { ASSERT_NE(shared_server, nullptr) << "the test server did not start"; }

    static const InternetTestServer& server() { return *shared_server; }

    // Shared by the tests of the suite, while the clock and the directory below are made anew for
    // each test.
    inline static std::unique_ptr<InternetTestServer> shared_server;
    SimulatedClock clock;
    TemporaryDirectory directory;
};

TEST_F(FetchLimitsTest, EachFetchEndsAtItsLimitWithItsOwnLine) {
    const std::string root = directory.path().string();
    // A plain open of a FIFO for reading waits until a writer comes. The case below has no writer,
    // so the fetch must refuse the path without such a wait.
    ASSERT_EQ(mkfifo((directory.path() / "fifo").c_str(), 0600), 0);
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // fetch reads it.
    std::ofstream(directory.path() / "over.json") << std::string(DOCUMENT_LIMIT + 1, 'x');
    std::ofstream(directory.path() / "at.json") << std::string(DOCUMENT_LIMIT, 'x');
    // The limit is passed as text because the messages group digits with commas.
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
    // Limits are inclusive: 65,536 bytes pass and 65,537 fail. The gzip bomb is about a mebibyte
    // on the wire, so a 64 KiB document limit cuts it in transfer, at 77,824 bytes, while a limit
    // of 2 MiB lets it through to be cut in decompression. At 2 bytes a second the low-speed rule
    // acts after 2 s, before the 3 s deadline. At 1,024 bytes a second that rule is met, but
    // 100,000 bytes would need about 98 s, so the deadline ends the fetch.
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
        // A new pool for each case, so that no case depends on the one before.
        UrlScraperPool pool(options());
        const std::string url = c.url.starts_with("/") ? server().url(c.url) : c.url;
        // Without a size of its own, the fetch falls under max_document_size, for files as well as
        // for the server.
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
    // The compressed mebibyte fits within 4 MiB, so it is the decompressed size that ends this
    // fetch.
    EXPECT_EQ(result.error_message, "Decompressed data exceeds the size limit of 4,194,304 bytes");
    // The bound is 256 MiB, a quarter of the gibibyte that full decompression would produce.
    EXPECT_LT(peak_resident_bytes() - peak_before, std::uint64_t{256} << 20);
}

// Keeps what a fetch hands it, noting its largest piece; refuses what would pass `capacity`.
struct PieceRecorder final : IContentSink {
    explicit PieceRecorder(std::size_t capacity = SIZE_MAX) : capacity(capacity) {}

    std::optional<std::string> try_write(std::string_view data) override {
        // Compares with the room left instead of adding the sizes, which could overflow when
        // capacity is SIZE_MAX. Content never outgrows capacity, so the subtraction cannot wrap. A
        // refused piece is dropped whole, and the returned text becomes the error of the fetch.
        if (data.size() > capacity - content.size()) return "The recorder is full";
        content += data;
        largest_piece = std::max(largest_piece, data.size());
        ++piece_count;
        return std::nullopt;
    }

    std::size_t capacity;
    std::string content;
    std::size_t largest_piece = 0;
    std::size_t piece_count = 0;
};

// The bytes that the test server's /large route sends: 0, 1, ... 250, 0, 1, ...
std::string server_pattern(std::size_t size) {
    std::string bytes(size, '\0');
    // The period of 251 does not divide a power of two, so a block of such a size that is lost,
    // repeated or swapped changes the bytes. Byte 65,536, for example, is 25 and not 0.
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i % 251);
    return bytes;
}

TEST_F(FetchLimitsTest, ContentReachesItsSinkInPiecesAsItArrives) {
    // More than the 1 MiB allowed for one piece, so at least three pieces are needed, yet below
    // the 4 MiB limit of the fetch.
    constexpr std::size_t SIZE = 3'000'000;
    std::ofstream(directory.path() / "asset.bin", std::ios::binary) << server_pattern(SIZE);
    struct Case {
        const char* name;
        std::string url;
        std::string expected;
        // The sink's room, and the error when it fills.
        std::size_t capacity = SIZE_MAX;
        std::optional<std::string> expected_error = std::nullopt;
    };
    // Each member of the gzip body decompresses to 1 MiB of zeros, so three members give 3 << 20
    // bytes.
    const std::vector<Case> cases = {
        {"over HTTPS", server().url("/large?size=3000000"), server_pattern(SIZE)},
        {"gzip-encoded, decompressed on the way", server().url("/gzip-bomb?members=3"), std::string(3 << 20, '\0')},
        {"from a file", "file://" + (directory.path() / "asset.bin").string(), server_pattern(SIZE)},
        {"a sink that fills ends the fetch", server().url("/large?size=3000000"), "", 100'000, "The recorder is full"},
        {"a sink that fills ends a file's copy", "file://" + (directory.path() / "asset.bin").string(), "", 100'000,
         "The recorder is full"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UrlScraperPool pool(options());
        PieceRecorder sink(c.capacity);
        const ScrapeResult result = pool.try_scrape_url_into(c.url, sink, {}, std::uint64_t{4} << 20);
        EXPECT_EQ(result.error_message, c.expected_error);
        EXPECT_TRUE(result.content.empty()) << "the content goes to the sink alone";
        // A sink that filled up holds only the pieces that fitted within its 100,000 bytes. How
        // many depends on how the data was cut, so the content is not compared.
        if (!c.expected_error) {
            EXPECT_TRUE(sink.content == c.expected) << sink.content.size() << " bytes";
        }
        // Never the whole body at once: it is handed on as it comes.
        if (!c.expected_error) {
            EXPECT_GT(sink.piece_count, 1U);
        }
        EXPECT_LE(sink.largest_piece, std::size_t{1} << 20);
        EXPECT_EQ(pool.try_scrape_url(server().url("/text")).content, "Hello from the test server\n");
    }
}

TEST_F(FetchLimitsTest, AStopEndsTheFetchInProgressWithinAboutASecond) {
    // Limits far beyond the test's bounds, so that only the stop can end these fetches soon.
    UrlScraperOptions slow_options = options();
    // No rate is below 0, so even the silent server does not count as too slow.
    slow_options.transfer_limits = TransferLimits{.deadline = 120s, .low_speed_limit = 0, .low_speed_time = 60s};
    struct Case {
        const char* name;
        std::string path;
    };
    const std::vector<Case> cases = {
        {"a server sending 1,100 bytes a second", "/slow?rate=1100&size=1000000"},
        {"a server that never answers", "/silent"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::stop_source stop;
        UrlScraperPool pool(slow_options, {}, stop.get_token());
        // Atomic because the callback sets it during the fetch on another thread while this one
        // polls it.
        std::atomic<bool> request_sent = false;
        const ScrapeProgressCallback progress = [&](const std::optional<std::string>& message, std::optional<int>) {
            if (message && message->starts_with("Sending GET request")) request_sent = true;
        };
        // Declared after the pool, the callback and the flag, so it is destroyed first. The
        // destructor of a future from std::async waits for its task, which keeps those objects
        // alive for the fetch even when an ASSERT returns early.
        auto fetch = std::async(std::launch::async,
                                [&] { return pool.try_scrape_url(server().url(c.path), progress, 1'000'000); });
        const auto started = std::chrono::steady_clock::now();
        while (!request_sent && std::chrono::steady_clock::now() - started < 20s) std::this_thread::sleep_for(10ms);
        ASSERT_TRUE(request_sent);
        // Well into the transfer.
        std::this_thread::sleep_for(1500ms);
        ASSERT_EQ(fetch.wait_for(0s), std::future_status::timeout) << "the fetch ended by itself";
        const auto stop_time = std::chrono::steady_clock::now();
        stop.request_stop();
        // The long wait only keeps a hung fetch from blocking here forever; the next line holds
        // the real bound, with slack for a busy machine.
        ASSERT_EQ(fetch.wait_for(20s), std::future_status::ready);
        EXPECT_LT(std::chrono::steady_clock::now() - stop_time, 5s);
        const ScrapeResult result = fetch.get();
        EXPECT_EQ(result.error_message, "Fetch cancelled");
        EXPECT_TRUE(result.content.empty());
        // The pool fetches nothing more once stopped.
        EXPECT_EQ(pool.try_scrape_url(server().url("/text")).error_message, "Fetch cancelled");
        // The stop covers file URLs too, which need no network.
        EXPECT_EQ(pool.try_scrape_url("file:///etc/hostname").error_message, "Fetch cancelled");
    }
}

TEST_F(FetchLimitsTest, AFetchThatCannotEndByItsDeadlineStopsOnceItsPaceIsKnown) {
    // 1,100 bytes a second pass the lowest speed, but a mebibyte would take a quarter of an hour.
    UrlScraperOptions paced_options = options();
    // After the 2 s of grace some 2,200 bytes have come, and the other 997,800 would take about
    // 907 s, far more than the 58 s left. The low-speed time and the deadline both exceed the 20 s
    // bound below, so neither can be what ended a fetch that meets it.
    paced_options.transfer_limits =
        TransferLimits{.deadline = 60s, .low_speed_limit = 1024, .low_speed_time = 30s, .pace_grace = 2s};
    UrlScraperPool pool(paced_options);
    const auto started = std::chrono::steady_clock::now();
    const ScrapeResult result = pool.try_scrape_url(server().url("/slow?rate=1100&size=1000000"), {}, 1'000'000);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 20s);
    // The byte count and rate vary from run to run, so only their form is checked. With no error,
    // value_or gives an empty string, which fails the match.
    EXPECT_THAT(result.error_message.value_or(""),
                testing::MatchesRegex("Transfer too slow to end by its deadline of 60 seconds: [0-9,]+ bytes still to "
                                      "come at [0-9,]+ bytes per second"));
}

}  // namespace
}  // namespace torvix
