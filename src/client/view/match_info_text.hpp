#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace torvix {

// The share of the catalogue that matched, in whole percent: rounded down, but at least 1 when
// anything matched, and 0 for an empty catalogue.
[[nodiscard]] std::int64_t match_percentage(std::int64_t match_count, std::int64_t tease_count);

// "Showing {match_count} of {tease_count} teases ({match_percentage}%)", counts with commas.
[[nodiscard]] std::string showing_teases_text(std::int64_t match_count, std::int64_t tease_count);

// "Nothing selected" or "Selected tease #{tease_id}".
[[nodiscard]] std::string selected_tease_text(std::optional<std::int64_t> tease_id);

}  // namespace torvix
