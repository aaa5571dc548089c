/*
 * Checks parsing, printing, ordering and hashing of version numbers made of three parts and an
 * optional pre-release. Accepted texts must print back unchanged and equal a number built from its
 * parts, while refused texts must fail through both parse and try_parse. Ordering is checked on a
 * list already in ascending order, where positions give the expected answers, and hashing on
 * versions that are equal but made separately.
 */
#include "client/updater/manifest/version_number.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <unordered_set>
#include <vector>

namespace torvix {
namespace {

struct ParsedCase {
    std::string text;
    VersionNumber expected;
};

class VersionNumberParseTest : public ::testing::TestWithParam<ParsedCase> {};

TEST_P(VersionNumberParseTest, ParsesAndPrintsTheSameText) {
    const VersionNumber version = VersionNumber::parse(GetParam().text);
    const VersionNumber& expected = GetParam().expected;
    EXPECT_EQ(version.major(), expected.major());
    EXPECT_EQ(version.minor(), expected.minor());
    EXPECT_EQ(version.patch(), expected.patch());
    // Both must have a pre-release or both lack one. The test stops on a mismatch because the
    // lines below read through both pointers.
    ASSERT_EQ(version.pre_release() == nullptr, expected.pre_release() == nullptr);
    if (version.pre_release()) {
        EXPECT_EQ(version.pre_release()->label(), expected.pre_release()->label());
        EXPECT_EQ(version.pre_release()->number(), expected.pre_release()->number());
    }
    EXPECT_EQ(version.text(), GetParam().text);
    EXPECT_EQ(version, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, VersionNumberParseTest,
    ::testing::Values(ParsedCase{"1.2.3", {1, 2, 3}}, ParsedCase{"0.0.0", {0, 0, 0}},
                      ParsedCase{"10.20.30", {10, 20, 30}},
                      ParsedCase{"1.0.0-alpha.1", {1, 0, 0, PreRelease(PreReleaseLabel::ALPHA, 1)}},
                      ParsedCase{"2.0.0-beta.3", {2, 0, 0, PreRelease(PreReleaseLabel::BETA, 3)}},
                      ParsedCase{"1.0.0-rc.12", {1, 0, 0, PreRelease(PreReleaseLabel::RELEASE_CANDIDATE, 12)}}));

class VersionNumberRefusedTest : public ::testing::TestWithParam<std::string> {};

TEST_P(VersionNumberRefusedTest, FailsWithTheSemanticVersionMessage) {
    // An exception of another type is not caught here and fails the test, as does a parse that
    // succeeds.
    try {
        (void)VersionNumber::parse(GetParam());
        ADD_FAILURE() << "parsed " << GetParam();
    } catch (const VersionNumberError& error) {
        EXPECT_EQ(error.what(), "'" + GetParam() + "' is not a Semantic Version number");
    }
    EXPECT_FALSE(VersionNumber::try_parse(GetParam()).has_value());
}

// Refused are missing or extra parts, leading zeros, a pre-release number of 0, unknown or
// upper-case labels, build metadata and surrounding spaces. The last text has a major number too
// large for 64 bits, which must be refused rather than wrapped.
INSTANTIATE_TEST_SUITE_P(Texts, VersionNumberRefusedTest,
                         ::testing::Values("1.2", "01.2.3", "1.02.3", "1.2.03", "1.2.3-beta", "1.2.3-beta.0",
                                           "1.2.3-beta.01", "1.2.3-gamma.1", "1.2.3+build", "v1.2.3", "1.2.3 ",
                                           " 1.2.3", "", "1.2.3.4", "1.2.3-", "1.2.3-rc.", "1.2.3-RC.1", "1..3",
                                           "1.2.-3", "1.2.3-rc.1.2", "99999999999999999999.0.0"));

TEST(VersionNumberOrderTest, SortsReleasesInAscendingOrder) {
    // Must stay strictly ascending with no repeats, since positions decide the expected results.
    // Text order would put 1.10.0 before 1.9.0 and alpha.10 before alpha.9, so these entries show
    // that numbers are compared as numbers. Pre-releases come before their release.
    const std::vector<std::string> ascending = {"0.0.0",         "0.9.9",          "1.0.0-alpha.1", "1.0.0-alpha.2",
                                                "1.0.0-alpha.9", "1.0.0-alpha.10", "1.0.0-beta.1",  "1.0.0-rc.1",
                                                "1.0.0-rc.2",    "1.0.0",          "1.0.1",         "1.9.0",
                                                "1.10.0",        "2.0.0-rc.1",     "2.0.0",         "10.0.0"};
    std::vector<VersionNumber> versions;
    for (const auto& text : ascending) versions.push_back(VersionNumber::parse(text));
    for (std::size_t i = 0; i < versions.size(); ++i) {
        for (std::size_t j = 0; j < versions.size(); ++j) {
            // Exactly -1, 0 or 1 is required of compare, not just the right sign. The 16 entries
            // give 256 ordered pairs, so both argument orders are covered.
            const int expected = i < j ? -1 : (i > j ? 1 : 0);
            EXPECT_EQ(VersionNumber::compare(versions[i], versions[j]), expected)
                << ascending[i] << " vs " << ascending[j];
            EXPECT_EQ(versions[i] < versions[j], i < j);
            EXPECT_EQ(versions[i] <= versions[j], i <= j);
            EXPECT_EQ(versions[i] > versions[j], i > j);
            EXPECT_EQ(versions[i] >= versions[j], i >= j);
            EXPECT_EQ(versions[i] == versions[j], i == j);
        }
    }
}

TEST(VersionNumberOrderTest, PreReleasesCompareByLabelTextThenNumber) {
    const PreRelease alpha_2(PreReleaseLabel::ALPHA, 2);
    const PreRelease beta_1(PreReleaseLabel::BETA, 1);
    const PreRelease rc_1(PreReleaseLabel::RELEASE_CANDIDATE, 1);
    // The label decides first, so alpha.2 comes before beta.1 although 2 is greater than 1.
    EXPECT_EQ(PreRelease::compare(alpha_2, beta_1), -1);
    EXPECT_EQ(PreRelease::compare(rc_1, beta_1), 1);
    EXPECT_EQ(PreRelease::compare(PreRelease(PreReleaseLabel::ALPHA, 10), PreRelease(PreReleaseLabel::ALPHA, 9)), 1);
    EXPECT_EQ(PreRelease::compare(beta_1, PreRelease(PreReleaseLabel::BETA, 1)), 0);
    EXPECT_EQ(rc_1.text(), "rc.1");
}

TEST(VersionNumberHashTest, EqualVersionsHashEquallyAndSetsHoldEachOnce) {
    std::unordered_set<VersionNumber> set;
    // Two of the five texts are repeats, which leaves three distinct versions.
    for (const char* text : {"1.0.0", "1.0.0-rc.1", "1.0.0", "1.0.0-rc.1", "1.0.0-beta.1"}) {
        set.insert(VersionNumber::parse(text));
    }
    EXPECT_EQ(set.size(), 3u);
    // One side is parsed and the other built from parts, so the hash must depend on the values,
    // pre-release included.
    EXPECT_EQ(std::hash<VersionNumber>{}(VersionNumber::parse("3.4.5-alpha.6")),
              std::hash<VersionNumber>{}(VersionNumber(3, 4, 5, PreRelease(PreReleaseLabel::ALPHA, 6))));
    EXPECT_EQ(VersionNumber().text(), "0.0.0");
}

}  // namespace
}  // namespace torvix
