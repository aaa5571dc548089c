#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace torvix {

// Reads an ISO 8601 calendar date: extended YYYY-MM-DD or basic YYYYMMDD, or a week date
// YYYY-Www-D, YYYYWwwD, YYYY-Www or YYYYWww (the last two meaning the week's Monday). Ordinal
// dates and reduced forms are not dates here. Returns nothing for any other text or an
// impossible date (2024-02-30, week 53 of a 52-week year, year 0).
std::optional<std::chrono::year_month_day> try_parse_iso_date(std::string_view text);

// The date as YYYY-MM-DD.
std::string format_iso_date(const std::chrono::year_month_day& date);

}  // namespace torvix
