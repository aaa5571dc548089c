/*
 * Turns ISO 8601 text into calendar dates and writes dates back as text. The parser picks the form
 * from the hyphen and the 'W' at fixed offsets, then passes the numbers to the calendar or the
 * week path, which check their ranges. A failed digit read is -1, which the parser or those range
 * checks turn into an empty result.
 */
#include "common/util/iso_date.hpp"

#include <cstdio>

namespace torvix {
namespace {

using namespace std::chrono;

constexpr int MAX_YEAR = 9999;

// The value of `count` decimal digits at `offset`, or -1.
int digits_at(std::string_view text, std::size_t offset, std::size_t count) {
    if (offset + count > text.size()) return -1;
    int value = 0;
    for (std::size_t i = offset; i < offset + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

std::optional<year_month_day> calendar_date(int year_number, int month_number, int day_number) {
    // Stops a -1 from digits_at before the casts to unsigned; a zero month or day is left for ok()
    // to refuse.
    if (year_number < 1 || month_number < 0 || day_number < 0) return std::nullopt;
    const year_month_day date{year{year_number}, month{static_cast<unsigned>(month_number)},
                              day{static_cast<unsigned>(day_number)}};
    if (!date.ok()) return std::nullopt;
    return date;
}

bool has_53_weeks(int year_number) {
    const weekday first_day{sys_days{year{year_number} / January / 1}};
    return first_day == Thursday || (year{year_number}.is_leap() && first_day == Wednesday);
}

std::optional<year_month_day> week_date(int year_number, int week, int weekday_number) {
    if (year_number < 1 || week < 1 || weekday_number < 1 || weekday_number > 7) return std::nullopt;
    if (week > 52 && !(week == 53 && has_53_weeks(year_number))) return std::nullopt;
    // Week 1 is the week that holds 4 January.
    const sys_days fourth_of_january{year{year_number} / January / 4};
    // Weekday subtraction wraps to 0 to 6 days, so this never lands after 4 January. For
    // 2020-W53-5, 4 January is a Saturday, 5 days back is 2019-12-30, and 52 * 7 + 4 days later is
    // 2021-01-01.
    const sys_days monday_of_week_1 = fourth_of_january - (weekday{fourth_of_january} - Monday);
    const year_month_day date{monday_of_week_1 + days{(week - 1) * 7 + (weekday_number - 1)}};
    // The last week can spill into the next year: 9999-W52-7 would fall in year 10000.
    if (int(date.year()) < 1 || int(date.year()) > MAX_YEAR) return std::nullopt;
    return date;
}

}  // namespace

std::optional<year_month_day> try_parse_iso_date(std::string_view text) {
    const int year_number = digits_at(text, 0, 4);
    // Seven characters is the shortest form, YYYYWww, and makes the reads at offsets 4 and 5
    // valid.
    if (year_number < 0 || text.size() < 7) return std::nullopt;
    const bool extended = text[4] == '-';
    std::size_t offset = extended ? 5 : 4;
    if (text[offset] == 'W') {
        ++offset;
        const int week = digits_at(text, offset, 2);
        offset += 2;
        if (week < 0) return std::nullopt;
        if (offset == text.size()) return week_date(year_number, week, 1);
        if (extended) {
            if (text[offset] != '-') return std::nullopt;
            ++offset;
        }
        if (offset + 1 != text.size()) return std::nullopt;
        return week_date(year_number, week, digits_at(text, offset, 1));
    }
    const std::size_t expected_size = extended ? 10 : 8;
    if (text.size() != expected_size || (extended && text[7] != '-')) return std::nullopt;
    const int month_number = digits_at(text, offset, 2);
    // The day starts at offset 8 in the extended form and 6 in the basic one.
    const int day_number = digits_at(text, offset + (extended ? 3 : 2), 2);
    return calendar_date(year_number, month_number, day_number);
}

std::string format_iso_date(const year_month_day& date) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", int(date.year()), unsigned(date.month()), unsigned(date.day()));
    return text;
}

}  // namespace torvix
