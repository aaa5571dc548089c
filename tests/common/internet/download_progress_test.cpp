/*
 * Checks the progress lines reported while a body arrives in slices. A recorder's callback
 * collects them as text: start() gives the size and 0%, add_received() gives percentages as whole
 * reads of 1,048,576 bytes fill up or the body is complete, and finish() gives a closing 100%. The
 * sizes of the slices therefore leave no trace in the expected lines.
 */
#include "common/internet/download_progress.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/internet/internet_test_recorders.hpp"

namespace torvix {
namespace {

using internet_test::RecordedProgress;

// The same body in slices of one size, the last slice shorter.
std::vector<std::size_t> slices_of(std::size_t total, std::size_t slice) {
    std::vector<std::size_t> slices;
    // For 2,500,000 bytes in slices of 16,384 this gives 152 full slices and a last one of 9,632.
    // The slice size must not be 0, or the loop would not end.
    for (std::size_t done = 0; done < total; done += slice) slices.push_back(std::min(slice, total - done));
    return slices;
}

TEST(DownloadProgressTest, ReportsPercentagesAsWholeReadsSeeThem) {
    struct Case {
        const char* name;
        std::uint64_t declared_length;
        std::vector<std::size_t> slices;
        std::vector<std::string> expected;
    };
    // Percentages round down: one read of 2,500,000 bytes is 41.9%, shown as 41%. Of 250,000,000
    // bytes, five reads reach 0, 0, 1, 1 and 2%, and a repeated percentage gives no line.
    const std::vector<Case> cases = {
        {"three reads, one slice", 2'500'000, {2'500'000}, {"Size is 2,500,000 bytes", "0%", "41%", "83%", "100%", "100%"}},
        {"three reads, small slices", 2'500'000, slices_of(2'500'000, 16'384),
         {"Size is 2,500,000 bytes", "0%", "41%", "83%", "100%", "100%"}},
        {"three reads, uneven slices", 2'500'000, {1, 1'048'575, 1'048'577, 402'847},
         {"Size is 2,500,000 bytes", "0%", "41%", "83%", "100%", "100%"}},
        {"exactly one read", 1'048'576, {524'288, 524'288}, {"Size is 1,048,576 bytes", "0%", "100%", "100%"}},
        {"small body", 27, {27}, {"Size is 27 bytes", "0%", "100%", "100%"}},
        {"many reads of the same percentage", 250'000'000, slices_of(5 * 1'048'576, 1'048'576),
         {"Size is 250,000,000 bytes", "0%", "1%", "2%", "100%"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordedProgress recorded;
        const ScrapeProgressCallback callback = recorded.callback();
        DownloadProgress progress(c.declared_length, callback);
        progress.start();
        for (const std::size_t slice : c.slices) progress.add_received(slice);
        progress.finish();
        EXPECT_EQ(recorded.events, c.expected);
    }
}

TEST(DownloadProgressTest, ABodyCutShortStopsAtTheLastRead) {
    RecordedProgress recorded;
    const ScrapeProgressCallback callback = recorded.callback();
    DownloadProgress progress(2'500'000, callback);
    progress.start();
    // Only one whole read fits in 1,500,000 bytes, so the last line is 41% and not 60%. Without
    // finish() no 100% follows.
    progress.add_received(1'500'000);
    EXPECT_EQ(recorded.events, (std::vector<std::string>{"Size is 2,500,000 bytes", "0%", "41%"}));
}

}  // namespace
}  // namespace torvix
