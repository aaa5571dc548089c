/*
 * Checks parsing of ISO 8601 dates, as calendar dates and as week dates, and writing them back.
 * Accepted and refused texts are parameter lists, so each text runs and fails as a test of its
 * own. Accepted texts are compared with a year, month and day; for refused ones an empty result is
 * enough.
 */
#include "common/util/iso_date.hpp"

#include <gtest/gtest.h>

#include <string>

namespace torvix {
namespace {

using std::chrono::day;
using std::chrono::month;
using std::chrono::year;
using std::chrono::year_month_day;

// One accepted text with the calendar date it stands for, kept as plain numbers that the test
// turns into chrono types.
struct DateCase {
    std::string text;
    int year_number;
    unsigned month_number;
    unsigned day_number;
};

class IsoDateAcceptedTest : public ::testing::TestWithParam<DateCase> {};

TEST_P(IsoDateAcceptedTest, ParsesToTheCalendarDate) {
    const auto date = try_parse_iso_date(GetParam().text);
    // ASSERT, because the next check dereferences the optional.
    ASSERT_TRUE(date.has_value()) << GetParam().text;
    EXPECT_EQ(*date, (year_month_day{year{GetParam().year_number}, month{GetParam().month_number},
                                     day{GetParam().day_number}}));
}

// A week without a day means its Monday: 2024-W10 is 4 March, and 2024-W10-2 the Tuesday after it.
// For 2020-W53-7, week 1 starts on 30 December 2019; 52 weeks and 6 days, or 370 days, later is 3
// January 2021.
INSTANTIATE_TEST_SUITE_P(Forms, IsoDateAcceptedTest,
                         ::testing::Values(DateCase{"2024-03-05", 2024, 3, 5}, DateCase{"20240305", 2024, 3, 5},
                                           DateCase{"2024-02-29", 2024, 2, 29}, DateCase{"0001-01-01", 1, 1, 1},
                                           DateCase{"9999-12-31", 9999, 12, 31},
                                           // Week 1 of 2024 starts on Monday 1 January.
                                           DateCase{"2024-W01-1", 2024, 1, 1}, DateCase{"2024W011", 2024, 1, 1},
                                           DateCase{"2024-W10-2", 2024, 3, 5}, DateCase{"2024W102", 2024, 3, 5},
                                           DateCase{"2024-W10", 2024, 3, 4}, DateCase{"2024W10", 2024, 3, 4},
                                           // Week 1 can begin in the previous year, and week 53 end in the next.
                                           DateCase{"2021-W01-1", 2021, 1, 4}, DateCase{"2020-W01-1", 2019, 12, 30},
                                           DateCase{"2020-W53-7", 2021, 1, 3}, DateCase{"2015-W53-5", 2016, 1, 1},
                                           DateCase{"2004-W53-6", 2005, 1, 1}, DateCase{"2019-12-04", 2019, 12, 4},
                                           DateCase{"20191204", 2019, 12, 4}, DateCase{"2021W011", 2021, 1, 4},
                                           DateCase{"2021-W01", 2021, 1, 4}, DateCase{"2021W01", 2021, 1, 4},
                                           DateCase{"2008-W01-2", 2008, 1, 1}));

class IsoDateRefusedTest : public ::testing::TestWithParam<std::string> {};

TEST_P(IsoDateRefusedTest, IsNotADate) {
    EXPECT_FALSE(try_parse_iso_date(GetParam()).has_value()) << GetParam();
}

// The refused texts include days and months that do not exist, year 0, day-of-year forms, hyphens
// used in one place but not the other, missing padding, a lower-case w, and surrounding spaces or
// times. Week 53 is refused for 2021 and 2024 because those years have 52 weeks.
INSTANTIATE_TEST_SUITE_P(Texts, IsoDateRefusedTest,
                         ::testing::Values("2024-02-30", "2023-02-29", "2024-13-01", "2024-00-10", "2024-01-00",
                                           "0000-01-01", "2024-3-5", "2024-0305", "202403-05", "2024-03-05 ",
                                           " 2024-03-05", "2024-03-05T10:00", "24-03-05", "2024-03", "2024", "",
                                           "2024-065", "2024065", "2024-W00-1", "2024-W01-0", "2024-W01-8",
                                           "2021-W53-1", "2024-W53-1", "2024-W1-1", "2024-W011", "2024W01-1",
                                           "2024-w01-1", "abcd-ef-gh", "2024/03/05", "+2024-03-05", "2024-03-05Z",
                                           "2019-12-4", "2021-W54-1", "2021-W00-1", "20191304", "2019-1204"));

TEST(FormatIsoDateTest, WritesExtendedFormWithPadding) {
    EXPECT_EQ(format_iso_date(year_month_day{year{1}, month{1}, day{1}}), "0001-01-01");
    EXPECT_EQ(format_iso_date(year_month_day{year{2024}, month{3}, day{5}}), "2024-03-05");
    // A week date comes out as the calendar date it stands for; its original form is not kept.
    EXPECT_EQ(format_iso_date(*try_parse_iso_date("2020-W53-7")), "2021-01-03");
}

}  // namespace
}  // namespace torvix
