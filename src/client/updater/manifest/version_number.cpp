/*
 * Parses, prints, hashes and orders version numbers. Parsing works on a shrinking view: each
 * helper checks the front of the rest and cuts off what it accepted, so the calls must follow the
 * order of the text. Comparing and hashing use the same fields and label texts, so equal versions
 * hash alike.
 */
#include "client/updater/manifest/version_number.hpp"

#include <charconv>
#include <functional>

#include "common/util/quote.hpp"

namespace torvix {
namespace {

std::size_t combine_hash(std::size_t seed, std::size_t value) {
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

// Compares instead of subtracting, because an unsigned 64-bit difference wraps around: 1 - 2 would
// come out as a huge positive number.
int sign_of_difference(std::uint64_t first, std::uint64_t second) {
    return first < second ? -1 : (first > second ? 1 : 0);
}

// Reads a number without leading zeros at the front of `text`; `allow_zero` accepts a lone 0.
std::optional<std::uint64_t> read_number(std::string_view& text, bool allow_zero) {
    std::size_t length = 0;
    while (length < text.size() && text[length] >= '0' && text[length] <= '9') ++length;
    // Each number has a single spelling: "01" is refused, and "0" passes only with `allow_zero`.
    // That way text() gives back exactly the text that was parsed.
    if (length == 0 || (text[0] == '0' && (length > 1 || !allow_zero))) return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + length, value);
    // Only digits get here, so the error is a value beyond 64 bits, such as 18446744073709551616.
    if (error != std::errc{}) return std::nullopt;
    text.remove_prefix(length);
    return value;
}

bool read_char(std::string_view& text, char c) {
    if (text.empty() || text.front() != c) return false;
    text.remove_prefix(1);
    return true;
}

}  // namespace

std::string PreRelease::text() const {
    return std::string(value_text_of(label_)) + "." + std::to_string(number_);
}

std::size_t PreRelease::hash() const {
    return combine_hash(std::hash<std::string_view>{}(value_text_of(label_)), std::hash<std::uint64_t>{}(number_));
}

int PreRelease::compare(const PreRelease& first, const PreRelease& second) {
    // The label's text decides, not the enumerator's position: "alpha" < "beta" < "rc".
    // string_view::compare may return any negative or positive value, hence the narrowing to -1 or
    // 1.
    const int by_label = value_text_of(first.label_).compare(value_text_of(second.label_));
    if (by_label != 0) return by_label < 0 ? -1 : 1;
    return sign_of_difference(first.number_, second.number_);
}

std::optional<VersionNumber> VersionNumber::try_parse(std::string_view text) {
    std::string_view rest = text;
    const auto major = read_number(rest, true);
    if (!major || !read_char(rest, '.')) return std::nullopt;
    const auto minor = read_number(rest, true);
    if (!minor || !read_char(rest, '.')) return std::nullopt;
    const auto patch = read_number(rest, true);
    if (!patch) return std::nullopt;
    if (rest.empty()) return VersionNumber(*major, *minor, *patch);
    if (!read_char(rest, '-')) return std::nullopt;
    // The label ends at the first dot: "rc.2" has it at index 2, which gives the label "rc" and
    // leaves "2" as the number.
    const std::size_t dot = rest.find('.');
    if (dot == std::string_view::npos) return std::nullopt;
    const auto label = try_lookup_value_text<PreReleaseLabel>(rest.substr(0, dot));
    if (!label) return std::nullopt;
    rest.remove_prefix(dot + 1);
    const auto number = read_number(rest, false);
    // Nothing may follow the number, so "1.0.0-rc.1.5" and "1.0.0-rc.1+7" fail, as does
    // "1.0.0-rc.0".
    if (!number || !rest.empty()) return std::nullopt;
    return VersionNumber(*major, *minor, *patch, PreRelease(*label, *number));
}

VersionNumber VersionNumber::parse(std::string_view text) {
    auto version = try_parse(text);
    if (!version) throw VersionNumberError(in_quotes(text) + " is not a Semantic Version number");
    return *version;
}

std::string VersionNumber::text() const {
    std::string text = std::to_string(major_) + "." + std::to_string(minor_) + "." + std::to_string(patch_);
    if (pre_release_) text += "-" + pre_release_->text();
    return text;
}

std::size_t VersionNumber::hash() const {
    std::size_t seed = std::hash<std::uint64_t>{}(major_);
    seed = combine_hash(seed, std::hash<std::uint64_t>{}(minor_));
    seed = combine_hash(seed, std::hash<std::uint64_t>{}(patch_));
    return combine_hash(seed, pre_release_ ? pre_release_->hash() : 0);
}

int VersionNumber::compare(const VersionNumber& first, const VersionNumber& second) {
    if (const int by_major = sign_of_difference(first.major_, second.major_); by_major != 0) return by_major;
    if (const int by_minor = sign_of_difference(first.minor_, second.minor_); by_minor != 0) return by_minor;
    if (const int by_patch = sign_of_difference(first.patch_, second.patch_); by_patch != 0) return by_patch;
    // Exactly one side is a pre-release, and that side is the lower one: 1.0.0-rc.1 comes before
    // 1.0.0.
    if (first.pre_release_.has_value() != second.pre_release_.has_value()) return first.pre_release_ ? -1 : 1;
    // Both sides agree on having a pre-release by now, so testing the first is enough before
    // dereferencing both.
    if (!first.pre_release_) return 0;
    return PreRelease::compare(*first.pre_release_, *second.pre_release_);
}

}  // namespace torvix
