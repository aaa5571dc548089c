/*
 * Cuts a URL from the front: the scheme up to its colon, then the authority if "//" follows, and
 * whatever is left becomes the rest. The authority is kept as written and also split into host
 * name and port text. That port text stays unchecked until it is given to the port parser, which
 * accepts only short decimal numbers.
 */
#include "common/internet/split_url.hpp"

#include <cctype>

#include "common/util/quote.hpp"

namespace torvix {
namespace {

std::string lower_ascii(std::string_view text) {
    std::string lowered(text);
    // The cast matters because std::tolower is undefined for negative char values other than EOF.
    for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lowered;
}

bool is_scheme_start(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

bool is_scheme_char(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '+' || c == '-' || c == '.';
}

// Length of the scheme before its colon, or 0 when the URL does not begin with one.
std::size_t scheme_length(std::string_view url) {
    if (url.empty() || !is_scheme_start(url.front())) return 0;
    std::size_t i = 1;
    while (i < url.size() && is_scheme_char(url[i])) ++i;
    // Without the colon, the letters read so far belong to a path. "localhost:80/x" does pass,
    // with "localhost" as its scheme.
    return i < url.size() && url[i] == ':' ? i : 0;
}

void split_authority(std::string_view authority, SplitUrl& parts) {
    const auto at = authority.rfind('@');
    // Cutting at the last "@" keeps one inside the user information out of the host.
    std::string_view host_port = at == std::string_view::npos ? authority : authority.substr(at + 1);
    std::string_view host;
    std::string_view after_host;
    if (!host_port.empty() && host_port.front() == '[') {
        const auto close = host_port.find(']');
        // Brackets shield the colons of an IPv6 address: "[::1]:8080" gives host "::1" and port
        // text "8080". Without a closing bracket, all that follows the opening one is the host.
        host = host_port.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1);
        after_host = close == std::string_view::npos ? std::string_view{} : host_port.substr(close + 1);
    } else {
        const auto colon = host_port.find(':');
        host = host_port.substr(0, colon);
        after_host = colon == std::string_view::npos ? std::string_view{} : host_port.substr(colon);
    }
    if (!host.empty()) parts.hostname = lower_ascii(host);
    const auto colon = after_host.find(':');
    if (colon != std::string_view::npos && colon + 1 < after_host.size()) {
        parts.port_text = std::string(after_host.substr(colon + 1));
    }
}

}  // namespace

std::string_view SplitUrl::path() const {
    const std::string_view whole(rest);
    return whole.substr(0, whole.find_first_of("?#"));
}

SplitUrl split_url(std::string_view url) {
    SplitUrl parts;
    const std::size_t length = scheme_length(url);
    if (length > 0) {
        parts.scheme = lower_ascii(url.substr(0, length));
        url.remove_prefix(length + 1);
    }
    if (url.starts_with("//")) {
        url.remove_prefix(2);
        const auto end = url.find_first_of("/?#");
        parts.authority = std::string(url.substr(0, end));
        url = end == std::string_view::npos ? std::string_view{} : url.substr(end);
        // The view points into parts.authority, so the callee must not change that string; it sets
        // only the host name and port text.
        split_authority(parts.authority, parts);
    }
    parts.rest = std::string(url);
    return parts;
}

std::optional<int> try_parse_port(std::string_view port_text, std::string* detail) {
    int port = 0;
    // Five digits reach at most 99999, so the sum below cannot overflow an int; "000080" is
    // refused for its length.
    bool valid = !port_text.empty() && port_text.size() <= 5;
    for (const char c : port_text) {
        if (!valid) break;
        if (c < '0' || c > '9') {
            valid = false;
        } else {
            port = port * 10 + (c - '0');
        }
    }
    if (valid && port <= 65535) return port;
    if (detail != nullptr) *detail = in_quotes(port_text) + " is not a whole number from 0 to 65535";
    return std::nullopt;
}

}  // namespace torvix
