#pragma once

#include <optional>
#include <string>

#include "client/database/tease.hpp"

namespace torvix {

// What one open command shows and launches: the log dialog's title, the line written first, and
// either the address to launch or the error that stands in for the launch.
struct OpenRequest {
    std::string dialog_title;
    std::string line;
    std::optional<std::string> url;
    std::optional<std::string> error;
};

[[nodiscard]] OpenRequest open_tease_request(const Tease& tease);
// Only an author who is known has a profile page; the others get the error instead.
[[nodiscard]] OpenRequest open_author_profile_request(const Tease& tease);
[[nodiscard]] OpenRequest open_author_tease_list_request(const Tease& tease);
[[nodiscard]] OpenRequest open_url_request(const std::string& url);

}  // namespace torvix
