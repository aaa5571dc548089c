#pragma once

#include <chrono>
#include <optional>
#include <string_view>

namespace torvix {

// Reads an ISO 8601 calendar date: YYYY-MM-DD, YYYYMMDD, or a week date (YYYY-Www, YYYYWww,
// YYYY-Www-D, YYYYWwwD). Nothing when the text is none of these or names no real day.
std::optional<std::chrono::year_month_day> try_parse_iso_date(std::string_view text);

}  // namespace torvix
