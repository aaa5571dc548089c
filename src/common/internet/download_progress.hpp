#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "common/internet/scrape_result.hpp"

namespace torvix {

// Reports the progress of a body of declared length as a reader taking pieces of READ_SIZE
// bytes sees it: before each read the whole percentage received so far, whenever it changed,
// and 100 once more when the stream has ended. Data arriving in other slices gives the same
// reports, so they do not depend on how the network splits the body.
class DownloadProgress {
public:
    static constexpr std::size_t READ_SIZE = 1'048'576;

    // `progress_callback` must outlive this object.
    DownloadProgress(std::uint64_t declared_length, const ScrapeProgressCallback& progress_callback);

    // Reports the size and the starting percentage.
    void start();
    void add_received(std::size_t byte_count);
    // The stream has ended normally.
    void finish();

private:
    void begin_read();

    std::uint64_t declared_length_;
    const ScrapeProgressCallback& progress_callback_;
    std::uint64_t received_ = 0;
    // Bytes handed out by the reads completed so far.
    std::uint64_t read_total_ = 0;
    std::optional<int> last_percentage_;
};

}  // namespace torvix
