#pragma once

#include <cstdint>
#include <string>

namespace torvix {

// HTTPS addresses on the tease website; the host is a setting of the build.
[[nodiscard]] std::string get_url_of_tease(std::int64_t tease_id);
[[nodiscard]] std::string get_url_of_author(std::int64_t author_id);
[[nodiscard]] std::string get_url_of_author_teases(std::int64_t author_id);

}  // namespace torvix
