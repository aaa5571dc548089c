#pragma once

#include <chrono>
#include <filesystem>
#include <optional>

#include "common/internet/throttle.hpp"

namespace torvix {

// How the fetchers of a pool are made. The defaults are the program's; tests change them to
// reach their own local servers quickly.
struct UrlScraperOptions {
    static constexpr std::chrono::seconds NETWORK_TIMEOUT{60};

    // Certificate authorities trusted instead of the system's store. Only tests set this, to
    // trust the authority that signed their local server's certificate.
    std::optional<std::filesystem::path> trusted_ca_file;
    // Limit for connecting, and for any stretch in which no data moves.
    std::chrono::seconds network_timeout = NETWORK_TIMEOUT;
    ThrottleClock throttle_clock = ThrottleClock::system();
};

}  // namespace torvix
