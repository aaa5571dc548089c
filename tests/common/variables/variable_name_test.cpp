/*
 * Checks which texts pass as variable names and which as references, meaning a name behind one
 * dollar sign. A table drives both functions together, and a separate test covers the dollar sign
 * itself.
 */
#include "common/variables/variable_name.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace torvix {
namespace {

struct NameCase {
    std::string text;
    bool is_name;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const NameCase& test_case, std::ostream* os) { *os << "'" << test_case.text << "'"; }

class VariableName : public testing::TestWithParam<NameCase> {};

// Each text is tried bare and behind "$", so both functions must agree. The entry "$a" therefore
// also tests "$$a" as a reference.
TEST_P(VariableName, ConformsToPattern) {
    EXPECT_EQ(is_variable_name(GetParam().text), GetParam().is_name);
    EXPECT_EQ(is_variable_reference("$" + GetParam().text), GetParam().is_name);
}

// Letters and digits of other scripts and the one-half sign are accepted; a combining accent, an
// emoji and a stray 0xFF byte are not.
INSTANTIATE_TEST_SUITE_P(
    Cases, VariableName,
    testing::Values(NameCase{"a", true}, NameCase{"my_var-2+x", true}, NameCase{"\u00fcber", true},
                    NameCase{"\u540d\u524d", true}, NameCase{"\u0663\u0664", true}, NameCase{"\u00bd", true},
                    NameCase{"", false}, NameCase{"my var", false}, NameCase{"a.b", false}, NameCase{"$a", false},
                    NameCase{"a\u0301", false}, NameCase{"\U0001F600", false}, NameCase{"a\xff", false},
                    NameCase{"tab\t", false}));

TEST(VariableName, ReferenceNeedsOneLeadingDollar) {
    EXPECT_FALSE(is_variable_reference("$"));
    EXPECT_FALSE(is_variable_reference("a"));
    EXPECT_FALSE(is_variable_reference("$$a"));
}

}  // namespace
}  // namespace torvix
