/*
 * Checks try_parse_iso_date against one table of texts that must give an exact calendar date and
 * another of texts that must give nothing.
 */
#include "client/database/iso_date.hpp"

#include <gtest/gtest.h>

namespace torvix {
namespace {

using std::chrono::day;
using std::chrono::month;
using std::chrono::year;
using std::chrono::year_month_day;

TEST(IsoDateTest, AcceptsCalendarAndWeekForms) {
    // ISO week 1 is the week, from Monday, that holds 4 January. In 2021 that day is itself a
    // Monday, so 2021-W01-1 is 4 January and 2020-W53-7 is the Sunday before it. Without a weekday
    // the Monday is meant.
    const std::vector<std::pair<std::string, year_month_day>> cases{
        {"2019-12-04", {year{2019}, month{12}, day{4}}},  {"20191204", {year{2019}, month{12}, day{4}}},
        {"2024-02-29", {year{2024}, month{2}, day{29}}},  {"2021-W01-1", {year{2021}, month{1}, day{4}}},
        {"2021W011", {year{2021}, month{1}, day{4}}},     {"2021-W01", {year{2021}, month{1}, day{4}}},
        {"2021W01", {year{2021}, month{1}, day{4}}},      {"2020-W53-7", {year{2021}, month{1}, day{3}}},
        {"2008-W01-2", {year{2008}, month{1}, day{1}}},   {"0001-01-01", {year{1}, month{1}, day{1}}},
    };
    for (const auto& [text, date] : cases) {
        const auto parsed = try_parse_iso_date(text);
        // Stops here on failure, as the next line dereferences the result.
        ASSERT_TRUE(parsed.has_value()) << text;
        EXPECT_EQ(*parsed, date) << text;
    }
}

// Hyphens must be used throughout or not at all, and 2021 has only 52 weeks, so its W53 is refused
// although 2020 has one.
TEST(IsoDateTest, RejectsMalformedOrImpossibleDates) {
    for (const std::string text : {"", "2019", "2019-1-04", "2019-12-4", "2019-13-01", "2023-02-29", "0000-01-01",
                                   "2019/12/04", "2019-12-04 ", " 2019-12-04", "201912-04", "2019-1204",
                                   "2021-W54-1", "2021-W53-1", "2021-W00-1", "2021-W01-8", "2021-W01-0", "2021W01-1",
                                   "2021-W011", "20191304", "2019-12-04T00:00"}) {
        EXPECT_FALSE(try_parse_iso_date(text).has_value()) << text;
    }
}

}  // namespace
}  // namespace torvix
