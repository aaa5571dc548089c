/*
 * Checks three text-to-number parsers with tables that pair each text with its value, or with
 * std::nullopt where the parser must refuse it. The integer and floating-point parsers allow
 * single underscores between digits, while the id parser refuses them. Out-of-range input also
 * differs: integers and ids are refused, floating-point text becomes infinity or zero. NaN has a
 * test of its own because it does not compare equal to itself.
 */
#include "common/types/number_parsing.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

namespace torvix {
namespace {

struct IntegerCase {
    std::string text;
    std::optional<std::int64_t> expected;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const IntegerCase& test_case, std::ostream* os) { *os << "'" << test_case.text << "'"; }

class IntegerText : public testing::TestWithParam<IntegerCase> {};

// Comparing whole optionals keeps a refusal distinct from a parsed zero.
TEST_P(IntegerText, ParsesOrRefuses) { EXPECT_EQ(try_parse_integer_text(GetParam().text), GetParam().expected); }

// Leading zeros do not switch to octal, so "007" is 7. Surrounding Unicode spaces are dropped, but
// the non-ASCII digit U+0661 is refused. The last row is one above the int64 maximum and must be
// refused, not wrapped.
INSTANTIATE_TEST_SUITE_P(
    Cases, IntegerText,
    testing::Values(IntegerCase{"0", 0}, IntegerCase{"42", 42}, IntegerCase{"+7", 7}, IntegerCase{"-12", -12},
                    IntegerCase{"007", 7}, IntegerCase{"1_000_000", 1000000}, IntegerCase{"  5\t\n", 5},
                    IntegerCase{"\u00a0\u20038\u3000", 8}, IntegerCase{"9223372036854775807", 9223372036854775807},
                    IntegerCase{"", std::nullopt}, IntegerCase{"  ", std::nullopt}, IntegerCase{"+", std::nullopt},
                    IntegerCase{"1__0", std::nullopt}, IntegerCase{"_1", std::nullopt}, IntegerCase{"1_", std::nullopt},
                    IntegerCase{"1.0", std::nullopt}, IntegerCase{"1e3", std::nullopt}, IntegerCase{"0x10", std::nullopt},
                    IntegerCase{"1 2", std::nullopt}, IntegerCase{"--1", std::nullopt}, IntegerCase{"\u0661", std::nullopt},
                    IntegerCase{"9223372036854775808", std::nullopt}));

struct NumberCase {
    std::string text;
    std::optional<double> expected;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const NumberCase& test_case, std::ostream* os) { *os << "'" << test_case.text << "'"; }

class NumberText : public testing::TestWithParam<NumberCase> {};

// The comparison of doubles is exact, with no tolerance, so a parser that is off by one rounding
// step fails.
TEST_P(NumberText, ParsesOrRefuses) { EXPECT_EQ(try_parse_number_text(GetParam().text), GetParam().expected); }

constexpr double INF = std::numeric_limits<double>::infinity();

// An underscore needs a digit on both sides: "1_0e1_0" reads as 10e10, which is 1e11, while "1._5"
// and "1_.5" are refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumberText,
    testing::Values(NumberCase{"2.5", 2.5}, NumberCase{"1e3", 1000.0}, NumberCase{"1E+3", 1000.0}, NumberCase{"5.", 5.0},
                    NumberCase{".5", 0.5}, NumberCase{"-.5e-1", -0.05}, NumberCase{"+3", 3.0}, NumberCase{" 1_0.2_5 ", 10.25},
                    NumberCase{"1_0e1_0", 1e11}, NumberCase{"inf", INF}, NumberCase{"-Infinity", -INF},
                    NumberCase{"+INF", INF}, NumberCase{"1e999", INF}, NumberCase{"-1e999", -INF},
                    NumberCase{"1e-999", 0.0}, NumberCase{"0.000001e-400", 0.0},
                    NumberCase{".", std::nullopt}, NumberCase{"", std::nullopt}, NumberCase{"e3", std::nullopt},
                    NumberCase{"1e", std::nullopt}, NumberCase{"1e+", std::nullopt}, NumberCase{"1._5", std::nullopt},
                    NumberCase{"1_.5", std::nullopt}, NumberCase{"infinit", std::nullopt}, NumberCase{"in f", std::nullopt},
                    NumberCase{"1.2.3", std::nullopt}, NumberCase{"0x1p3", std::nullopt}, NumberCase{"--1", std::nullopt}));

struct IdCase {
    std::string text;
    std::optional<std::int64_t> expected;
};

// gtest finds this by argument-dependent lookup, so it must stay in the same namespace as IdCase.
void PrintTo(const IdCase& test_case, std::ostream* os) { *os << "'" << test_case.text << "'"; }

class IdText : public testing::TestWithParam<IdCase> {};

TEST_P(IdText, TakesOneOptionalSignOnly) { EXPECT_EQ(try_parse_id_text(GetParam().text), GetParam().expected); }

// The no-break space that the integer parser trims is refused here. Both int64 limits are accepted
// and one step beyond either is not; the minimum has a magnitude one above the maximum, so it
// cannot be read as a positive int64 and then negated.
INSTANTIATE_TEST_SUITE_P(
    Cases, IdText,
    testing::Values(IdCase{"0", 0}, IdCase{"07", 7}, IdCase{"+7", 7}, IdCase{"-7", -7}, IdCase{" \t12\n", 12},
                    IdCase{"9223372036854775807", INT64_MAX}, IdCase{"-9223372036854775808", INT64_MIN},
                    IdCase{"--1", std::nullopt}, IdCase{"+-7", std::nullopt}, IdCase{"-+7", std::nullopt},
                    IdCase{"++7", std::nullopt}, IdCase{"--5", std::nullopt}, IdCase{"- 5", std::nullopt},
                    IdCase{"+", std::nullopt}, IdCase{"-", std::nullopt}, IdCase{"", std::nullopt},
                    IdCase{"1_000", std::nullopt}, IdCase{"1.0", std::nullopt}, IdCase{"0x10", std::nullopt},
                    IdCase{"7 7", std::nullopt}, IdCase{"\u00a07", std::nullopt},
                    IdCase{"9223372036854775808", std::nullopt}, IdCase{"-9223372036854775809", std::nullopt}));

TEST(NumberText, NanInAnyCaseWithSign) {
    for (const char* text : {"nan", "NaN", "-nan", "+NAN", " nan "}) {
        const auto value = try_parse_number_text(text);
        // Ends the test on a refusal, since the next line dereferences the optional.
        ASSERT_TRUE(value.has_value()) << text;
        EXPECT_TRUE(std::isnan(*value)) << text;
    }
}

}  // namespace
}  // namespace torvix
