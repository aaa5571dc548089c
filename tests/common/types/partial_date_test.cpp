/*
 * Checks PartialDate, a date known to the year, the month or the day, through tables for parsing,
 * refusal and comparison. Parsing yields a base date, with missing parts set to 1, and a
 * granularity that records how much was given. Refused texts go through both try_parse, which
 * hands back a reason, and parse, which throws. Comparisons take a full date and place it before,
 * inside or after the period the partial date covers.
 */
#include "common/types/partial_date.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace torvix {
namespace {

using std::chrono::day;
using std::chrono::month;
using std::chrono::year;
using std::chrono::year_month_day;

// The chrono types do not validate here: an impossible date would be stored as it is and only ok()
// would tell, so rows must spell real dates.
year_month_day ymd(int y, unsigned m, unsigned d) { return year_month_day{year{y}, month{m}, day{d}}; }

struct ParseCase {
    std::string text;
    year_month_day base_date;
    Granularity granularity;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const ParseCase& test_case, std::ostream* os) { *os << "'" << test_case.text << "'"; }

class PartialDateParses : public testing::TestWithParam<ParseCase> {};

TEST_P(PartialDateParses, IntoBaseDateAndGranularity) {
    const auto date = PartialDate::parse(GetParam().text);
    EXPECT_EQ(date.base_date(), GetParam().base_date);
    // The base date alone is ambiguous: "2021" and "2021-01-01" both start on 1 January 2021, and
    // only the granularity tells them apart.
    EXPECT_EQ(date.granularity(), GetParam().granularity);
}

// Month and day may have one digit or two, but the year is written with four, so year 1 is "0001".
// 2020 is a leap year, which makes 29 February valid here; the same day in 2021 is among the
// refusals.
INSTANTIATE_TEST_SUITE_P(Cases, PartialDateParses,
                         testing::Values(ParseCase{"2021", ymd(2021, 1, 1), Granularity::HAS_YEAR},
                                         ParseCase{"2021-2", ymd(2021, 2, 1), Granularity::HAS_MONTH},
                                         ParseCase{"2021-02", ymd(2021, 2, 1), Granularity::HAS_MONTH},
                                         ParseCase{"2021-12-3", ymd(2021, 12, 3), Granularity::HAS_DAY},
                                         ParseCase{"2020-02-29", ymd(2020, 2, 29), Granularity::HAS_DAY},
                                         ParseCase{"0001-01-01", ymd(1, 1, 1), Granularity::HAS_DAY}));

TEST(PartialDate, ShortAndPaddedMonthAreTheSame) {
    // Equality works on the parsed value, so the missing zero in the month leaves no trace.
    EXPECT_EQ(PartialDate::parse("2021-2"), PartialDate::parse("2021-02"));
    const auto date = PartialDate::parse("2021-02-03");
    EXPECT_EQ(date.year(), 2021);
    EXPECT_EQ(date.month(), 2u);
    EXPECT_EQ(date.day(), 3u);
}

struct RefusalCase {
    std::string text;
    std::string reason;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const RefusalCase& test_case, std::ostream* os) { *os << "'" << test_case.text << "'"; }

class PartialDateRefuses : public testing::TestWithParam<RefusalCase> {};

TEST_P(PartialDateRefuses, WithReason) {
    std::string reason;
    // The reason comes back through the pointer while the result is empty, so a caller can report
    // the cause without catching an exception.
    EXPECT_EQ(PartialDate::try_parse(GetParam().text, &reason), std::nullopt);
    EXPECT_EQ(reason, GetParam().reason);
    // Both entry points must agree: a text that try_parse turns down has to make parse throw.
    EXPECT_THROW((void)PartialDate::parse(GetParam().text), PartialDateError);
}

// Shared by the rows whose text has the wrong shape, as opposed to a well-formed text with an
// impossible value.
const std::string FORMAT_REASON = "expected format 'yyyy' or 'yyyy-mm' or 'yyyy-mm-dd'";

// Shape and value are told apart: "2021-123" has too many month digits and gets the format reason,
// while "2021-0" is well formed and fails on the month range. Surrounding spaces and full-width
// digits count as wrong shape. "0000" has the four digits but is refused as year 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, PartialDateRefuses,
    testing::Values(RefusalCase{"21-02-03", FORMAT_REASON}, RefusalCase{"2021-", FORMAT_REASON},
                    RefusalCase{"2021-123", FORMAT_REASON}, RefusalCase{"2021-02-03-04", FORMAT_REASON},
                    RefusalCase{"20210", FORMAT_REASON}, RefusalCase{"", FORMAT_REASON},
                    RefusalCase{"2021/02", FORMAT_REASON}, RefusalCase{" 2021", FORMAT_REASON},
                    RefusalCase{"2021--3", FORMAT_REASON}, RefusalCase{"２０２１", FORMAT_REASON},
                    RefusalCase{"2021-02-30", "day is out of range for month"},
                    RefusalCase{"2021-02-29", "day is out of range for month"},
                    RefusalCase{"2021-04-31", "day is out of range for month"},
                    RefusalCase{"2021-01-00", "day is out of range for month"},
                    RefusalCase{"2021-13", "month must be in 1..12"}, RefusalCase{"2021-0", "month must be in 1..12"},
                    RefusalCase{"0000", "year 0 is out of range"}));

struct ComparisonCase {
    std::string partial_date;
    year_month_day date;
    // In each row exactly one of eq, gt and lt is true; ge is eq or gt, and le is eq or lt. A new
    // row must keep to this.
    bool eq, gt, lt, ge, le;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const ComparisonCase& test_case, std::ostream* os) { *os << "'" << test_case.partial_date << "'"; }

class PartialDateCompares : public testing::TestWithParam<ComparisonCase> {};

// A date equals the partial date when it falls anywhere inside the period: 30 June 2021 is equal
// to "2021-06", and 1 July is after it. The year decides before the month, so 1 August 2020 lies
// before "2021-06" although 8 is greater than 6.
TEST_P(PartialDateCompares, AsTheWholePeriod) {
    const auto& c = GetParam();
    const auto partial_date = PartialDate::parse(c.partial_date);
    EXPECT_EQ(partial_date.is_eq(c.date), c.eq);
    EXPECT_EQ(partial_date.is_gt(c.date), c.gt);
    EXPECT_EQ(partial_date.is_lt(c.date), c.lt);
    EXPECT_EQ(partial_date.is_ge(c.date), c.ge);
    EXPECT_EQ(partial_date.is_le(c.date), c.le);
}

// Each row: the full date against the partial date; eq, gt (date after), lt (date before), ge, le.
INSTANTIATE_TEST_SUITE_P(
    Cases, PartialDateCompares,
    testing::Values(ComparisonCase{"2021", ymd(2021, 1, 1), true, false, false, true, true},
                    ComparisonCase{"2021", ymd(2021, 12, 31), true, false, false, true, true},
                    ComparisonCase{"2021", ymd(2022, 1, 1), false, true, false, true, false},
                    ComparisonCase{"2021", ymd(2020, 12, 31), false, false, true, false, true},
                    ComparisonCase{"2021-06", ymd(2021, 6, 30), true, false, false, true, true},
                    ComparisonCase{"2021-06", ymd(2021, 7, 1), false, true, false, true, false},
                    ComparisonCase{"2021-06", ymd(2021, 5, 31), false, false, true, false, true},
                    ComparisonCase{"2021-06", ymd(2020, 8, 1), false, false, true, false, true},
                    ComparisonCase{"2021-06", ymd(2022, 1, 1), false, true, false, true, false},
                    ComparisonCase{"2021-06-15", ymd(2021, 6, 15), true, false, false, true, true},
                    ComparisonCase{"2021-06-15", ymd(2021, 6, 16), false, true, false, true, false},
                    ComparisonCase{"2021-06-15", ymd(2021, 6, 14), false, false, true, false, true},
                    ComparisonCase{"2021-06-15", ymd(2020, 12, 31), false, false, true, false, true}));

}  // namespace
}  // namespace torvix
