/*
 * Reads a year, month or day from hyphenated digits and places full dates before, within or after
 * that period. Parsing checks the shape first, then the ranges, and keeps the period's first day
 * with a granularity; comparison looks only at the parts this granularity names.
 */
#include "common/types/partial_date.hpp"

#include <vector>

namespace torvix {

namespace {

constexpr std::string_view EXPECTED_FORMATS = "'yyyy' or 'yyyy-mm' or 'yyyy-mm-dd'";

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Splits at hyphens; each part must be digits of an allowed length.
std::optional<std::vector<unsigned>> split_shape(std::string_view text) {
    std::vector<unsigned> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t hyphen = text.find('-', start);
        const std::string_view part = text.substr(start, hyphen == std::string_view::npos ? std::string_view::npos : hyphen - start);
        const bool is_year = parts.empty();
        // The exact lengths also refuse empty parts, as in "2024-", and keep `value` at 9999 or
        // below.
        if (is_year ? part.size() != 4 : (part.empty() || part.size() > 2)) return std::nullopt;
        unsigned value = 0;
        for (const char c : part) {
            if (!is_digit(c)) return std::nullopt;
            value = value * 10 + static_cast<unsigned>(c - '0');
        }
        parts.push_back(value);
        if (hyphen == std::string_view::npos) break;
        // Reached only when another hyphen follows, so a fourth part is refused before it is read.
        if (parts.size() == 3) return std::nullopt;
        start = hyphen + 1;
    }
    return parts;
}

// Works on chrono durations of any unit; decltype(difference){} is their zero.
int sign_of(auto difference) { return difference < decltype(difference){} ? -1 : (difference > decltype(difference){} ? 1 : 0); }

}  // namespace

PartialDate PartialDate::parse(std::string_view text) {
    const auto parts = split_shape(text);
    if (!parts) throw PartialDateError("expected format " + std::string(EXPECTED_FORMATS));
    const unsigned year = (*parts)[0];
    const unsigned month = parts->size() > 1 ? (*parts)[1] : 1;
    const unsigned day = parts->size() > 2 ? (*parts)[2] : 1;
    // std::chrono counts year 0 as valid, so date.ok() would let "0000" through.
    if (year < 1) throw PartialDateError("year " + std::to_string(year) + " is out of range");
    if (month < 1 || month > 12) throw PartialDateError("month must be in 1..12");
    const std::chrono::year_month_day date{std::chrono::year{static_cast<int>(year)}, std::chrono::month{month},
                                           std::chrono::day{day}};
    // Year and month are in range by now, so only the day can fail, as in "2023-02-29" or
    // "2024-01-00".
    if (!date.ok()) throw PartialDateError("day is out of range for month");
    // The number of parts, 1 to 3, is the enumerator's value, so Granularity must keep its
    // numbering.
    return PartialDate(date, static_cast<Granularity>(parts->size()));
}

std::optional<PartialDate> PartialDate::try_parse(std::string_view text, std::string* reason) {
    try {
        return parse(text);
    } catch (const PartialDateError& error) {
        // `reason` is written only on failure; after a success it keeps its old content.
        if (reason != nullptr) *reason = error.what();
        return std::nullopt;
    }
}

int PartialDate::compare(std::chrono::year_month_day date) const {
    switch (granularity_) {
        // For the period 2024, 2024-12-31 gives 0 and 2025-01-01 gives 1.
        case Granularity::HAS_YEAR: return sign_of(date.year() - base_date_.year());
        case Granularity::HAS_MONTH: {
            const auto date_month = std::chrono::year_month{date.year(), date.month()};
            const auto base_month = std::chrono::year_month{base_date_.year(), base_date_.month()};
            return sign_of(date_month - base_month);
        }
        case Granularity::HAS_DAY: break;
    }
    // year_month_day has no subtraction, so both dates become day counts first.
    return sign_of(std::chrono::sys_days{date} - std::chrono::sys_days{base_date_});
}

}  // namespace torvix
