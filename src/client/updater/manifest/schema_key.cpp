#include "client/updater/manifest/schema_key.hpp"

#include <charconv>

#include "common/util/quote.hpp"

namespace torvix {
namespace {

bool is_ascii_white_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && is_ascii_white_space(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_ascii_white_space(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

std::int64_t IntegerKeyTraits::parse(std::string_view text) {
    std::string_view digits = trimmed(text);
    const bool negative = !digits.empty() && digits.front() == '-';
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);
    // from_chars takes no '+' and would take a second sign, so the sign is read here.
    std::uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    const std::uint64_t limit = negative ? std::uint64_t{1} << 63 : (std::uint64_t{1} << 63) - 1;
    if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size() || magnitude > limit) {
        throw KeyParseError(in_quotes(text) + " is not an integer");
    }
    if (negative) return magnitude == (std::uint64_t{1} << 63) ? INT64_MIN : -static_cast<std::int64_t>(magnitude);
    return static_cast<std::int64_t>(magnitude);
}

std::shared_ptr<const TextKey> root_key() {
    return std::make_shared<const TextKey>(std::string());
}

}  // namespace torvix
