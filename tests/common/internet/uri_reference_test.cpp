#include "common/internet/uri_reference.hpp"

#include <gtest/gtest.h>

#include <string>

namespace torvix {
namespace {

constexpr const char* RFC_BASE = "http://a/b/c/d;p?q";

struct ResolutionCase {
    std::string reference;
    std::string expected;
};

class ResolveAgainstRfcBaseTest : public ::testing::TestWithParam<ResolutionCase> {};

TEST_P(ResolveAgainstRfcBaseTest, GivesTheTargetUri) {
    EXPECT_EQ(resolve_uri_reference(RFC_BASE, GetParam().reference), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    NormalExamples, ResolveAgainstRfcBaseTest,
    ::testing::Values(ResolutionCase{"g:h", "g:h"}, ResolutionCase{"g", "http://a/b/c/g"},
                      ResolutionCase{"./g", "http://a/b/c/g"}, ResolutionCase{"g/", "http://a/b/c/g/"},
                      ResolutionCase{"/g", "http://a/g"}, ResolutionCase{"//g", "http://g"},
                      ResolutionCase{"?y", "http://a/b/c/d;p?y"}, ResolutionCase{"g?y", "http://a/b/c/g?y"},
                      ResolutionCase{"#s", "http://a/b/c/d;p?q#s"}, ResolutionCase{"g#s", "http://a/b/c/g#s"},
                      ResolutionCase{"g?y#s", "http://a/b/c/g?y#s"}, ResolutionCase{";x", "http://a/b/c/;x"},
                      ResolutionCase{"g;x", "http://a/b/c/g;x"}, ResolutionCase{"g;x?y#s", "http://a/b/c/g;x?y#s"},
                      ResolutionCase{"", "http://a/b/c/d;p?q"}, ResolutionCase{".", "http://a/b/c/"},
                      ResolutionCase{"./", "http://a/b/c/"}, ResolutionCase{"..", "http://a/b/"},
                      ResolutionCase{"../", "http://a/b/"}, ResolutionCase{"../g", "http://a/b/g"},
                      ResolutionCase{"../..", "http://a/"}, ResolutionCase{"../../", "http://a/"},
                      ResolutionCase{"../../g", "http://a/g"}));

INSTANTIATE_TEST_SUITE_P(
    AbnormalExamples, ResolveAgainstRfcBaseTest,
    ::testing::Values(ResolutionCase{"../../../g", "http://a/g"}, ResolutionCase{"../../../../g", "http://a/g"},
                      ResolutionCase{"/./g", "http://a/g"}, ResolutionCase{"/../g", "http://a/g"},
                      ResolutionCase{"g.", "http://a/b/c/g."}, ResolutionCase{".g", "http://a/b/c/.g"},
                      ResolutionCase{"g..", "http://a/b/c/g.."}, ResolutionCase{"..g", "http://a/b/c/..g"},
                      ResolutionCase{"./../g", "http://a/b/g"}, ResolutionCase{"./g/.", "http://a/b/c/g/"},
                      ResolutionCase{"g/./h", "http://a/b/c/g/h"}, ResolutionCase{"g/../h", "http://a/b/c/h"},
                      ResolutionCase{"g;x=1/./y", "http://a/b/c/g;x=1/y"},
                      ResolutionCase{"g;x=1/../y", "http://a/b/c/y"}, ResolutionCase{"g?y/./x", "http://a/b/c/g?y/./x"},
                      ResolutionCase{"g?y/../x", "http://a/b/c/g?y/../x"},
                      ResolutionCase{"g#s/./x", "http://a/b/c/g#s/./x"},
                      ResolutionCase{"g#s/../x", "http://a/b/c/g#s/../x"},
                      // A strict parser keeps a scheme equal to the base's.
                      ResolutionCase{"http:g", "http:g"}));

struct BaseCase {
    std::string base;
    std::string reference;
    std::string expected;
};

class ResolveAgainstOtherBasesTest : public ::testing::TestWithParam<BaseCase> {};

TEST_P(ResolveAgainstOtherBasesTest, GivesTheTargetUri) {
    EXPECT_EQ(resolve_uri_reference(GetParam().base, GetParam().reference), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Bases, ResolveAgainstOtherBasesTest,
    ::testing::Values(
        // An authority with an empty path merges below the root.
        BaseCase{"http://a", "g", "http://a/g"}, BaseCase{"http://a?q", "", "http://a?q"},
        BaseCase{"file:///srv/updates/directory.json", "assets/x.bin", "file:///srv/updates/assets/x.bin"},
        BaseCase{"https://example.org/u/dir.json#frag", "manifest.json", "https://example.org/u/manifest.json"},
        BaseCase{"https://example.org/u/dir.json", "https://cdn.example.org/a/../b", "https://cdn.example.org/b"},
        // A base without authority or slash: the reference's path stands alone.
        BaseCase{"urn:x", "y/z", "urn:y/z"}, BaseCase{"http://a/b", "?", "http://a/b?"},
        BaseCase{"http://a/b?q#f", "#", "http://a/b?q#"}));

struct DotSegmentCase {
    std::string input;
    std::string expected;
};

class RemoveDotSegmentsTest : public ::testing::TestWithParam<DotSegmentCase> {};

TEST_P(RemoveDotSegmentsTest, RemovesDotSegments) {
    EXPECT_EQ(remove_dot_segments(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Paths, RemoveDotSegmentsTest,
                         ::testing::Values(DotSegmentCase{"/a/b/c/./../../g", "/a/g"},
                                           DotSegmentCase{"mid/content=5/../6", "mid/6"}, DotSegmentCase{"", ""},
                                           DotSegmentCase{"/..", "/"}, DotSegmentCase{"/.", "/"},
                                           DotSegmentCase{"../a", "a"}, DotSegmentCase{"a/..", "/"}));

struct SplitCase {
    std::string text;
    UriReference expected;
};

class SplitUriTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitUriTest, SplitsIntoComponentsAndBack) {
    const UriReference split = UriReference::split(GetParam().text);
    const UriReference& expected = GetParam().expected;
    EXPECT_EQ(split.scheme, expected.scheme);
    EXPECT_EQ(split.authority, expected.authority);
    EXPECT_EQ(split.path, expected.path);
    EXPECT_EQ(split.query, expected.query);
    EXPECT_EQ(split.fragment, expected.fragment);
    EXPECT_EQ(split.text(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    References, SplitUriTest,
    ::testing::Values(SplitCase{"http://www.ics.uci.edu/pub/ietf/uri/#Related",
                                {"http", "www.ics.uci.edu", "/pub/ietf/uri/", std::nullopt, "Related"}},
                      SplitCase{"g", {std::nullopt, std::nullopt, "g", std::nullopt, std::nullopt}},
                      SplitCase{"a/b:c", {std::nullopt, std::nullopt, "a/b:c", std::nullopt, std::nullopt}},
                      SplitCase{"file:///x", {"file", "", "/x", std::nullopt, std::nullopt}},
                      SplitCase{"?#", {std::nullopt, std::nullopt, "", "", ""}}));

}  // namespace
}  // namespace torvix
