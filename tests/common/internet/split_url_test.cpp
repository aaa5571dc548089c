#include "common/internet/split_url.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace torvix {
namespace {

TEST(SplitUrlTest, SplitsIntoSchemeAuthorityAndRest) {
    struct Case {
        std::string url;
        std::string scheme;
        std::string authority;
        std::string rest;
        std::optional<std::string> hostname;
        std::optional<std::string> port_text;
        std::string path;
    };
    const std::vector<Case> cases = {
        {"https://Example.ORG/a/b?q=1#top", "https", "Example.ORG", "/a/b?q=1#top", "example.org", std::nullopt, "/a/b"},
        {"HTTPS://host:8443", "https", "host:8443", "", "host", "8443", ""},
        {"https://user:secret@host:99/x", "https", "user:secret@host:99", "/x", "host", "99", "/x"},
        {"https://[::1]:8080/x", "https", "[::1]:8080", "/x", "::1", "8080", "/x"},
        {"https://host:/x", "https", "host:", "/x", "host", std::nullopt, "/x"},
        {"https:///path", "https", "", "/path", std::nullopt, std::nullopt, "/path"},
        {"https://host?query", "https", "host", "?query", "host", std::nullopt, ""},
        {"file:///tmp/a%20b.txt", "file", "", "/tmp/a%20b.txt", std::nullopt, std::nullopt, "/tmp/a%20b.txt"},
        {"file://localhost/etc/x", "file", "localhost", "/etc/x", "localhost", std::nullopt, "/etc/x"},
        {"file:/etc/x", "file", "", "/etc/x", std::nullopt, std::nullopt, "/etc/x"},
        {"example.org/page", "", "", "example.org/page", std::nullopt, std::nullopt, "example.org/page"},
        {"//host/page", "", "host", "/page", "host", std::nullopt, "/page"},
        {"/relative/path", "", "", "/relative/path", std::nullopt, std::nullopt, "/relative/path"},
        {"1http://x", "", "", "1http://x", std::nullopt, std::nullopt, "1http://x"},
        {"", "", "", "", std::nullopt, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        const SplitUrl parts = split_url(c.url);
        EXPECT_EQ(parts.scheme, c.scheme);
        EXPECT_EQ(parts.authority, c.authority);
        EXPECT_EQ(parts.rest, c.rest);
        EXPECT_EQ(parts.hostname, c.hostname);
        EXPECT_EQ(parts.port_text, c.port_text);
        EXPECT_EQ(parts.path(), c.path);
    }
}

TEST(SplitUrlTest, ParsesPortNumbers) {
    struct Case {
        std::string text;
        std::optional<int> expected;
    };
    const std::vector<Case> cases = {
        {"0", 0}, {"443", 443}, {"65535", 65535}, {"08080", 8080}, {"65536", std::nullopt},
        {"99999999", std::nullopt}, {"-1", std::nullopt}, {"80a", std::nullopt}, {" 80", std::nullopt},
    };
    for (const Case& c : cases) {
        std::string detail;
        EXPECT_EQ(try_parse_port(c.text, &detail), c.expected) << c.text;
        EXPECT_EQ(detail.empty(), c.expected.has_value()) << c.text;
    }
}

}  // namespace
}  // namespace torvix
