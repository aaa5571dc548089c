#include <gtest/gtest.h>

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
    EXPECT_EQ(lines.back(), "Disconnecting from '" + server.host_port() + "'");
    EXPECT_EQ(normal.text().find("version manifest"), std::string::npos);
}

}  // namespace
}  // namespace torvix
