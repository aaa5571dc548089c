#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace torvix {

// A URI reference split into its five components; a component that is absent differs from
// one that is present and empty ("http://a?" has an empty query, "http://a" none).
struct UriReference {
    std::optional<std::string> scheme;
    std::optional<std::string> authority;
    std::string path;
    std::optional<std::string> query;
    std::optional<std::string> fragment;

    // Splits any text; every text is a URI reference by the generic syntax's splitting rule.
    static UriReference split(std::string_view text);
    // The reference written back from its components.
    [[nodiscard]] std::string text() const;
};

// Removes "." and ".." segments from a path as URI resolution does.
std::string remove_dot_segments(std::string_view path);

// The target URI of `reference` resolved against `base` by the standard rules for relative
// references (RFC 3986, strict parser): an absolute reference is used unchanged apart from
// its dot segments, a relative path replaces the last segment of the base path, and so on.
std::string resolve_uri_reference(std::string_view base, std::string_view reference);

}  // namespace torvix
