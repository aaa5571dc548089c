/*
 * Parses ISO 8601 dates by fixed character positions. try_parse_iso_date picks the form from the
 * fifth and sixth characters, reads the numbers with try_read_digits and leaves it to
 * try_make_date or try_make_week_date to reject days that do not exist.
 */
#include "client/database/iso_date.hpp"

namespace torvix {

namespace {

using namespace std::chrono;

// Checks the range first, so callers may ask for digits past the end and get nothing. Signs and
// spaces are refused, as each character must be a digit.
std::optional<int> try_read_digits(std::string_view text, std::size_t position, std::size_t count) {
    if (position + count > text.size()) return std::nullopt;
    int number = 0;
    for (std::size_t i = position; i < position + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        number = number * 10 + (text[i] - '0');
    }
    return number;
}

std::optional<year_month_day> try_make_date(int year_number, int month_number, int day_number) {
    const year_month_day date{year{year_number}, month{static_cast<unsigned>(month_number)},
                              day{static_cast<unsigned>(day_number)}};
    // ok() turns down days such as 30 February; year 0 is valid to chrono and needs its own test.
    if (year_number < 1 || !date.ok()) return std::nullopt;
    return date;
}

// Week 1 is the week that holds 4 January; weeks start on Monday.
std::optional<year_month_day> try_make_week_date(int year_number, int week_number, int weekday_number) {
    if (year_number < 1 || week_number < 1 || week_number > 53 || weekday_number < 1 || weekday_number > 7) {
        return std::nullopt;
    }
    // Steps back from 4 January to its Monday: in 2020 that day is a Saturday (6), so 5 days back
    // gives 30 December 2019.
    const auto monday_of_week_one = [](int y) {
        const sys_days fourth{year{y} / January / 4};
        const unsigned iso_weekday = weekday{fourth}.iso_encoding();
        return fourth - days{iso_weekday - 1};
    };
    const sys_days start = monday_of_week_one(year_number);
    if (week_number == 53) {
        // Only years whose next year's week 1 starts 53 weeks later have a week 53.
        if (monday_of_week_one(year_number + 1) - start < weeks{53}) return std::nullopt;
    }
    // For 2020-W53-5, 52 weeks and 4 days after 30 December 2019 give 1 January 2021, so the
    // result may lie in a neighbouring year.
    const sys_days result = start + weeks{week_number - 1} + days{weekday_number - 1};
    const year_month_day date{result};
    // That spill can leave the four-digit years: 9999-W52-6 would be 1 January 10000.
    if (!date.ok() || date.year() < year{1} || date.year() > year{9999}) return std::nullopt;
    return date;
}

std::optional<year_month_day> try_parse_week_part(std::string_view text, int year_number, std::size_t w_position,
                                                  bool extended) {
    const auto week_number = try_read_digits(text, w_position + 1, 2);
    if (!week_number) return std::nullopt;
    const std::size_t after_week = w_position + 3;
    // A week without a weekday stands for its Monday.
    if (text.size() == after_week) return try_make_week_date(year_number, *week_number, 1);
    std::size_t day_position = after_week;
    if (extended) {
        // This index is in range: the two week digits were read, and the text does not end right
        // after them.
        if (text[after_week] != '-') return std::nullopt;
        ++day_position;
    }
    if (text.size() != day_position + 1) return std::nullopt;
    const auto weekday_number = try_read_digits(text, day_position, 1);
    if (!weekday_number) return std::nullopt;
    return try_make_week_date(year_number, *week_number, *weekday_number);
}

}  // namespace

std::optional<year_month_day> try_parse_iso_date(std::string_view text) {
    const auto year_number = try_read_digits(text, 0, 4);
    // The shortest form, YYYYWww, has 7 characters; this check also makes the reads of text[4] and
    // text[5] valid.
    if (!year_number || text.size() < 7) return std::nullopt;
    if (text[4] == 'W') return try_parse_week_part(text, *year_number, 4, false);
    if (text[4] == '-') {
        if (text[5] == 'W') return try_parse_week_part(text, *year_number, 5, true);
        if (text.size() != 10 || text[7] != '-') return std::nullopt;
        const auto month_number = try_read_digits(text, 5, 2);
        const auto day_number = try_read_digits(text, 8, 2);
        if (!month_number || !day_number) return std::nullopt;
        return try_make_date(*year_number, *month_number, *day_number);
    }
    if (text.size() != 8) return std::nullopt;
    const auto month_number = try_read_digits(text, 4, 2);
    const auto day_number = try_read_digits(text, 6, 2);
    if (!month_number || !day_number) return std::nullopt;
    return try_make_date(*year_number, *month_number, *day_number);
}

}  // namespace torvix
