/*
 * Turns arriving byte counts into progress callbacks by advancing in steps of READ_SIZE and
 * reporting a percentage only when it differs from the last. The order of calls is start(),
 * add_received() for each slice, then finish().
 */
#include "common/internet/download_progress.hpp"

#include <algorithm>

#include "common/util/number_text.hpp"

namespace torvix {

DownloadProgress::DownloadProgress(std::uint64_t declared_length, const ScrapeProgressCallback& progress_callback)
    : declared_length_(declared_length), progress_callback_(progress_callback) {}

void DownloadProgress::start() {
    progress_callback_("Size is " + with_thousands_commas(declared_length_) + " bytes", std::nullopt);
    begin_read();
}

void DownloadProgress::add_received(std::size_t byte_count) {
    received_ += byte_count;
    // One slice can complete several reads: 2,500,000 bytes at once make two steps and leave
    // 402,848 bytes pending.
    while (received_ - read_total_ >= READ_SIZE) {
        read_total_ += READ_SIZE;
        begin_read();
    }
}

void DownloadProgress::finish() {
    if (received_ > read_total_) {
        // The last, shorter read; the read after it finds the end of the stream.
        read_total_ = received_;
        begin_read();
    }
    progress_callback_(std::nullopt, 100);
}

void DownloadProgress::begin_read() {
    // Multiplying first keeps the integer division from dropping to 0: 1,048,576 of 3,000,000
    // bytes gives 34. The declared length must not be zero, and a body longer than declared stays
    // at 100.
    const auto percentage = static_cast<int>(std::min<std::uint64_t>(read_total_ * 100 / declared_length_, 100));
    if (percentage != last_percentage_) {
        last_percentage_ = percentage;
        progress_callback_(std::nullopt, percentage);
    }
}

}  // namespace torvix
