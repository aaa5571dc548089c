/*
 * Checks how manifest paths are compared, looked up, screened and turned into platform paths. One
 * table of pairs feeds two parameterised tests, so path equality and the identity used as a lookup
 * key are held to the same answers. A second table feeds the check that a path stays inside the
 * directory it is relative to. Letter case and separators depend on the platform, so their
 * expectations branch on it.
 */
#include "client/updater/manifest/schema_path.hpp"

#include <gtest/gtest.h>

#include <string>

#include "common/system/platform.hpp"

namespace torvix {
namespace {

struct PathPairCase {
    std::string first;
    std::string second;
    bool equal;
};

class PathsEqualTest : public ::testing::TestWithParam<PathPairCase> {};

TEST_P(PathsEqualTest, ComparesComponentsAfterNormalisation) {
    EXPECT_EQ(paths_equal(GetParam().first, GetParam().second), GetParam().equal);
    // The swapped call pins symmetry: a comparison that normalised just one side could pass the
    // first order and fail this one.
    EXPECT_EQ(paths_equal(GetParam().second, GetParam().first), GetParam().equal);
}

// Lookups by identity must find exactly the names that compare equal.
TEST_P(PathsEqualTest, IdentitiesAreEqualExactlyWhenThePathsAre) {
    EXPECT_EQ(path_identity(GetParam().first) == path_identity(GetParam().second), GetParam().equal)
        << "'" << path_identity(GetParam().first) << "' and '" << path_identity(GetParam().second) << "'";
}

// Empty and "." components drop out, so "./bin/./app" equals "bin/app" and "." equals "". A
// leading slash counts, and ".." is kept rather than resolved, so "bin/../app" differs from "app".
INSTANTIATE_TEST_SUITE_P(
    Pairs, PathsEqualTest,
    ::testing::Values(PathPairCase{"bin/app", "bin/app", true}, PathPairCase{"bin//app", "bin/app", true},
                      PathPairCase{"./bin/./app", "bin/app", true}, PathPairCase{"bin/app/", "bin/app", true},
                      PathPairCase{"bin/app", "bin/app2", false}, PathPairCase{"bin/app", "app", false},
                      PathPairCase{"/bin/app", "bin/app", false}, PathPairCase{"bin/../app", "app", false},
                      PathPairCase{"a", "", false}, PathPairCase{"/", "", false}, PathPairCase{".", "", true},
                      PathPairCase{"//a", "/a", true}, PathPairCase{"a/b", "ab", false},
                      PathPairCase{"a/b", "a b", false}, PathPairCase{"a\\b", "a/b", PLATFORM == Platform::WINDOWS}));

TEST(PathsEqualTest, LetterCaseFollowsThePlatform) {
#if defined(_WIN32)
    EXPECT_TRUE(paths_equal("Bin\\App.EXE", "bin/app.exe"));
#else
    EXPECT_FALSE(paths_equal("Bin/App", "bin/app"));
    EXPECT_FALSE(paths_equal("bin\\app", "bin/app"));
#endif
}

struct InsideCase {
    std::string text;
    bool inside;
};

class RelativePathInsideTest : public ::testing::TestWithParam<InsideCase> {};

TEST_P(RelativePathInsideTest, RefusesRootsDrivesAndParentComponents) {
    EXPECT_EQ(is_relative_path_inside(GetParam().text), GetParam().inside) << GetParam().text;
}

// Backslash roots and drive prefixes are refused on Linux too, as the table has no platform
// condition. A ".." component is refused even in "bin/..", while "..hidden" is a plain name. The
// length 3 keeps the embedded null, which a plain literal would end at.
INSTANTIATE_TEST_SUITE_P(
    Texts, RelativePathInsideTest,
    ::testing::Values(InsideCase{"torvix", true}, InsideCase{"bin/app", true}, InsideCase{"./bin//app", true},
                      InsideCase{"a..b/c", true}, InsideCase{"..hidden", true}, InsideCase{"/etc/passwd", false},
                      InsideCase{"\\windows\\system32", false}, InsideCase{"C:\\x", false}, InsideCase{"c:x", false},
                      InsideCase{"..", false}, InsideCase{"../x", false}, InsideCase{"bin/../../x", false},
                      InsideCase{"bin/..", false}, InsideCase{"bin\\..\\..\\x", false},
                      InsideCase{"\\\\server\\share\\x", false}, InsideCase{".", false}, InsideCase{"./", false},
                      InsideCase{"", false}, InsideCase{std::string("a\0b", 3), false}));

TEST(PathTextTest, DocumentTextBecomesAPlatformPath) {
    const std::filesystem::path path = path_from_document_text("bin/app");
#if defined(_WIN32)
    EXPECT_EQ(path_text(path), "bin\\app");
#else
    EXPECT_EQ(path_text(path), "bin/app");
#endif
    EXPECT_TRUE(paths_equal(path, "bin/app"));
}

}  // namespace
}  // namespace torvix
