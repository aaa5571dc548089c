/*
 * Checks two ways of writing numbers for people: digits grouped by commas, and byte counts
 * shortened to a number with a unit. Both run through tables whose entries sit next to the points
 * where the output changes form.
 */
#include "common/util/number_text.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace torvix {
namespace {

TEST(NumberText, ThousandsCommas) {
    // The smallest 64-bit value is included because its magnitude does not fit the signed type, so
    // plain negation would overflow.
    const std::vector<std::pair<std::int64_t, std::string>> cases{
        {0, "0"},           {7, "7"},
        {999, "999"},       {1000, "1,000"},
        {12345, "12,345"},  {1234567, "1,234,567"},
        {-1000, "-1,000"},  {-999, "-999"},
        {std::numeric_limits<std::int64_t>::min(), "-9,223,372,036,854,775,808"},
    };
    for (const auto& [number, text] : cases) EXPECT_EQ(with_thousands_commas(number), text) << number;
    EXPECT_EQ(with_thousands_commas(std::numeric_limits<std::uint64_t>::max()), "18,446,744,073,709,551,615");
}

TEST(NumberText, UnitSizeUsesThreeRanges) {
    struct Case {
        std::uint64_t bytes;
        std::string number;
        std::string unit;
    };
    // Units are steps of 1000. Below 10 there are two decimals, below 100 one, and from 100 none.
    // The range is chosen before rounding: 9,991 bytes are 9.991 KB and become "10.00", not
    // "10.0", and 999,999 bytes become "1000" KB, not "1.00" MB.
    const std::vector<Case> cases{
        {0, "0.00", "KB"},
        {1, "0.01", "KB"},            // two decimals rounded up
        {999, "1.00", "KB"},
        {1000, "1.00", "KB"},
        {1001, "1.01", "KB"},
        {9'990, "9.99", "KB"},
        {9'991, "10.00", "KB"},
        {10'000, "10.0", "KB"},
        {10'049, "10.0", "KB"},
        {10'050, "10.1", "KB"},      // one decimal, half up
        {99'999, "100.0", "KB"},
        {100'000, "100", "KB"},
        {100'499, "100", "KB"},
        {100'500, "101", "KB"},      // whole number, half up
        {999'999, "1000", "KB"},
        {1'000'000, "1.00", "MB"},
        {245'000'000, "245", "MB"},
        {16'700'000'000, "16.7", "GB"},
        {1'000'000'000'000, "1.00", "TB"},
        {2'500'000'000'000'000, "2.50", "PB"},
        {std::numeric_limits<std::uint64_t>::max(), "18.4", "EB"},
    };
    for (const auto& c : cases) {
        const UnitSize size = unit_size(c.bytes);
        EXPECT_EQ(size.number, c.number) << c.bytes;
        EXPECT_EQ(size.unit, c.unit) << c.bytes;
    }
    EXPECT_EQ(unit_size(245'000'000).text(), "245 MB");
}

}  // namespace
}  // namespace torvix
