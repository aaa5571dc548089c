#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace torvix {

// A URL cut into the parts that select and address a fetcher. Nothing is decoded or
// normalised except the scheme and host name, which are taken in lower case.
struct SplitUrl {
    std::string scheme;
    // The authority exactly as written (user information and port included); empty when absent.
    std::string authority;
    // Everything after the authority: path, parameters, query and fragment as written.
    std::string rest;
    // Host name of the authority without brackets, in lower case; absent when empty.
    std::optional<std::string> hostname;
    // Text after the host's colon; absent when there is no colon or nothing after it.
    std::optional<std::string> port_text;

    // The path alone: the rest up to its query or fragment.
    [[nodiscard]] std::string_view path() const;
};

SplitUrl split_url(std::string_view url);

// The port number of a port text, or nothing with the reason in `detail`.
std::optional<int> try_parse_port(std::string_view port_text, std::string* detail = nullptr);

}  // namespace torvix
