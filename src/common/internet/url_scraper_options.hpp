#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>

#include "common/internet/throttle.hpp"
#include "common/internet/transfer_watch.hpp"
#include "common/internet/url_scraper.hpp"

namespace torvix {

// How the fetchers of a pool are made. The defaults are the program's; tests change them to
// reach their own local servers quickly and to reach the limits with little data and time.
struct UrlScraperOptions {
    static constexpr std::chrono::seconds NETWORK_TIMEOUT{60};

    // Certificate authorities trusted instead of the system's store. Only tests set this, to
    // trust the authority that signed their local server's certificate.
    std::optional<std::filesystem::path> trusted_ca_file;
    // Limit for connecting.
    std::chrono::seconds network_timeout = NETWORK_TIMEOUT;
    // Overall deadline and lowest speed of every HTTPS fetch.
    TransferLimits transfer_limits;
    // Largest content of a fetch that names no size of its own (the update documents).
    std::uint64_t max_document_size = MAX_DOCUMENT_SIZE;
    ThrottleClock throttle_clock = ThrottleClock::system();
};

}  // namespace torvix
