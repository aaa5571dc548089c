#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace torvix {

// Time limits of one transfer.
struct TransferLimits {
    // Generous for a large asset on a slow line; a stalled transfer is caught by the speed.
    static constexpr std::chrono::seconds DEADLINE{30 * 60};
    static constexpr std::uint64_t LOW_SPEED_LIMIT = 1024;
    static constexpr std::chrono::seconds LOW_SPEED_TIME{60};
    static constexpr std::chrono::seconds PACE_GRACE{60};

    // The whole fetch, from connecting to the last byte, must end within this.
    std::chrono::seconds deadline = DEADLINE;
    // At least this many bytes per second must arrive on average over each stretch of
    // `low_speed_time`; 0 turns the check off.
    std::uint64_t low_speed_limit = LOW_SPEED_LIMIT;
    std::chrono::seconds low_speed_time = LOW_SPEED_TIME;
    // From this long after the start, a transfer of known length must keep a pace that ends it
    // by the deadline; before, its pace says too little.
    std::chrono::seconds pace_grace = PACE_GRACE;
};

// Why a transfer of known length should be given up now because, at the average pace it has
// kept so far, the bytes still to come would arrive only after the deadline; nothing while it
// is on time, still within its grace period, or of unknown length (`total` absent).
[[nodiscard]] std::optional<std::string> why_too_slow_for_deadline(const TransferLimits& limits,
                                                                   std::chrono::steady_clock::duration elapsed,
                                                                   std::uint64_t received,
                                                                   std::optional<std::uint64_t> total);

// Decides when a transfer has to be given up: past its deadline, when a stretch of
// `low_speed_time` brought fewer bytes than the lowest speed asks for, or when its length is
// known and its pace cannot end it by the deadline. The caller feeds it the time and the bytes
// received so far, as often as it likes.
class TransferWatch {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    TransferWatch(const TransferLimits& limits, TimePoint start);

    // The reason to stop the transfer now, or nothing. `total` is the length the transfer
    // declared, if any. Once given, the reason stays.
    const std::optional<std::string>& check(TimePoint now, std::uint64_t byte_count,
                                            std::optional<std::uint64_t> total = std::nullopt);
    [[nodiscard]] const std::optional<std::string>& stop_reason() const { return stop_reason_; }

private:
    TransferLimits limits_;
    TimePoint start_;
    // Start of the current stretch of the speed check, and the bytes received by then.
    TimePoint stretch_start_;
    std::uint64_t stretch_start_byte_count_ = 0;
    std::optional<std::string> stop_reason_;
};

}  // namespace torvix
