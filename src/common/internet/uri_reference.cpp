/*
 * Splits URI references into components, resolves one against a base and writes the result back as
 * text. Resolution splits both texts, then takes components from the reference as far as it
 * supplies them and fills the gaps from the base. Paths taken from the reference, or merged with
 * the base path, have their dot segments removed before the target is written out. Absent and
 * empty components stay distinct throughout, because an empty query in the reference replaces the
 * base's query while an absent one may not.
 */
#include "common/internet/uri_reference.hpp"

namespace torvix {
namespace {

bool starts_with(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// Drops the last segment of the output, with the "/" before it, if any.
void remove_last_segment(std::string& output) {
    const std::size_t slash = output.rfind('/');
    output.erase(slash == std::string::npos ? 0 : slash);
}

std::string merge_paths(const UriReference& base, std::string_view reference_path) {
    if (base.authority && base.path.empty()) return "/" + std::string(reference_path);
    const std::size_t slash = base.path.rfind('/');
    if (slash == std::string::npos) return std::string(reference_path);
    return base.path.substr(0, slash + 1) + std::string(reference_path);
}

}  // namespace

UriReference UriReference::split(std::string_view text) {
    // ^(([^:/?#]+):)?(//([^/?#]*))?([^?#]*)(\?([^#]*))?(#(.*))?
    UriReference reference;
    // The fragment goes first because it may itself contain "?", and the query next because it may
    // contain ":" or "/".
    if (const std::size_t hash = text.find('#'); hash != std::string_view::npos) {
        reference.fragment = std::string(text.substr(hash + 1));
        text = text.substr(0, hash);
    }
    if (const std::size_t question = text.find('?'); question != std::string_view::npos) {
        reference.query = std::string(text.substr(question + 1));
        text = text.substr(0, question);
    }
    // A slash before the colon makes it part of a path, so "a/b:c" has no scheme; neither has
    // ":b", where nothing precedes the colon.
    if (const std::size_t colon = text.find(':');
        colon != std::string_view::npos && colon > 0 && text.substr(0, colon).find('/') == std::string_view::npos) {
        reference.scheme = std::string(text.substr(0, colon));
        text = text.substr(colon + 1);
    }
    if (starts_with(text, "//")) {
        text = text.substr(2);
        const std::size_t slash = text.find('/');
        reference.authority = std::string(text.substr(0, slash));
        text = slash == std::string_view::npos ? std::string_view() : text.substr(slash);
    }
    reference.path = std::string(text);
    return reference;
}

std::string UriReference::text() const {
    std::string result;
    if (scheme) result += *scheme + ":";
    if (authority) result += "//" + *authority;
    result += path;
    if (query) result += "?" + *query;
    if (fragment) result += "#" + *fragment;
    return result;
}

std::string remove_dot_segments(std::string_view path) {
    std::string_view input = path;
    std::string output;
    // Each branch shortens the input, so the loop ends. For "/a/b/../c" the output grows to
    // "/a/b", drops back to "/a" at "/../", and ends as "/a/c".
    while (!input.empty()) {
        if (starts_with(input, "../")) {
            input.remove_prefix(3);
        } else if (starts_with(input, "./")) {
            input.remove_prefix(2);
        } else if (starts_with(input, "/./")) {
            // Only two characters go, as the second slash begins the next segment; the "/../" case
            // keeps its last slash likewise.
            input.remove_prefix(2);
        } else if (input == "/.") {
            output += '/';
            input = {};
        } else if (starts_with(input, "/../")) {
            input.remove_prefix(3);
            remove_last_segment(output);
        } else if (input == "/..") {
            remove_last_segment(output);
            // The slash is put back so that the result still names a directory: "/a/.." gives "/".
            output += '/';
            input = {};
        } else if (input == "." || input == "..") {
            input = {};
        } else {
            // Searching from 1 skips a leading slash, which is copied along with its segment, and
            // makes the length at least 1.
            const std::size_t end = input.find('/', 1);
            const std::size_t length = end == std::string_view::npos ? input.size() : end;
            output += input.substr(0, length);
            input.remove_prefix(length);
        }
    }
    return output;
}

std::string resolve_uri_reference(std::string_view base_text, std::string_view reference_text) {
    const UriReference base = UriReference::split(base_text);
    const UriReference reference = UriReference::split(reference_text);
    UriReference target;
    if (reference.scheme) {
        target.scheme = reference.scheme;
        target.authority = reference.authority;
        target.path = remove_dot_segments(reference.path);
        target.query = reference.query;
    } else {
        if (reference.authority) {
            target.authority = reference.authority;
            target.path = remove_dot_segments(reference.path);
            target.query = reference.query;
        } else {
            if (reference.path.empty()) {
                // An empty reference path keeps the base path as it stands, dot segments included.
                target.path = base.path;
                target.query = reference.query ? reference.query : base.query;
            } else {
                if (starts_with(reference.path, "/")) {
                    target.path = remove_dot_segments(reference.path);
                } else {
                    target.path = remove_dot_segments(merge_paths(base, reference.path));
                }
                target.query = reference.query;
            }
            target.authority = base.authority;
        }
        target.scheme = base.scheme;
    }
    // The base's fragment is never inherited, even when the reference is empty.
    target.fragment = reference.fragment;
    return target.text();
}

}  // namespace torvix
