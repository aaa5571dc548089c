/*
 * Judges a running transfer from the times and byte counts its caller passes in. Each check looks
 * at the deadline first, then at the lowest speed over the current stretch, and last at whether
 * the average pace since the start can still meet the deadline. The first reason found is stored
 * and returned by later checks.
 */
#include "common/internet/transfer_watch.hpp"

#include "common/util/number_text.hpp"

namespace torvix {

std::optional<std::string> why_too_slow_for_deadline(const TransferLimits& limits,
                                                     std::chrono::steady_clock::duration elapsed,
                                                     std::uint64_t received, std::optional<std::uint64_t> total) {
    // Past this test, received is below the total and time is left, so neither subtraction below
    // can go under zero.
    if (!total || received >= *total || elapsed < limits.pace_grace || elapsed >= limits.deadline) {
        return std::nullopt;
    }
    // With a deadline of 1,800 seconds, 1,000,000 of 100,000,000 bytes after 60 seconds is too
    // slow: 99,000,000 * 60 exceeds 1,000,000 * 1,740.
    const double elapsed_seconds = std::chrono::duration<double>(elapsed).count();
    const double seconds_left = std::chrono::duration<double>(limits.deadline - elapsed).count();
    const std::uint64_t remaining = *total - received;
    // remaining / (received / elapsed) > seconds_left, without dividing by a rate of zero.
    if (static_cast<double>(remaining) * elapsed_seconds <= static_cast<double>(received) * seconds_left) {
        return std::nullopt;
    }
    // Elapsed time is above zero here, since zero would have made the left side of the comparison
    // zero and returned.
    const auto rate = static_cast<std::uint64_t>(static_cast<double>(received) / elapsed_seconds);
    return "Transfer too slow to end by its deadline of " +
           with_thousands_commas(static_cast<std::int64_t>(limits.deadline.count())) +
           " seconds: " + with_thousands_commas(remaining) + " bytes still to come at " + with_thousands_commas(rate) +
           " bytes per second";
}

TransferWatch::TransferWatch(const TransferLimits& limits, TimePoint start)
    : limits_(limits), start_(start), stretch_start_(start) {}

const std::optional<std::string>& TransferWatch::check(TimePoint now, std::uint64_t byte_count,
                                                       std::optional<std::uint64_t> total) {
    if (stop_reason_) return stop_reason_;
    if (now - start_ >= limits_.deadline) {
        stop_reason_ = "Fetch exceeded its deadline of " +
                       with_thousands_commas(static_cast<std::int64_t>(limits_.deadline.count())) + " seconds";
        return stop_reason_;
    }
    if (limits_.low_speed_limit != 0) {
        const auto stretch_seconds = static_cast<std::uint64_t>(limits_.low_speed_time.count());
        // The defaults ask for 1,024 * 60 = 61,440 bytes in a stretch.
        const std::uint64_t wanted = limits_.low_speed_limit * stretch_seconds;
        // A byte count below the stretch's start counts as nothing arrived instead of wrapping
        // round to a huge number.
        const std::uint64_t arrived =
            byte_count > stretch_start_byte_count_ ? byte_count - stretch_start_byte_count_ : 0;
        // A stretch ends as soon as its bytes are in, even well before its time is up, and any
        // surplus is not carried into the next one.
        if (arrived >= wanted) {
            // This stretch has had its due; the next one starts now.
            stretch_start_ = now;
            stretch_start_byte_count_ = byte_count;
        } else if (now - stretch_start_ >= limits_.low_speed_time) {
            stop_reason_ = "Transfer too slow: fewer than " + with_thousands_commas(limits_.low_speed_limit) +
                           " bytes per second over " + with_thousands_commas(std::uint64_t{stretch_seconds}) +
                           " seconds";
            return stop_reason_;
        }
    }
    stop_reason_ = why_too_slow_for_deadline(limits_, now - start_, byte_count, total);
    return stop_reason_;
}

}  // namespace torvix
