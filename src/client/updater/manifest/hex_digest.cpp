/*
 * Converts between a digest's hexadecimal text and its raw bytes. parse relies on try_parse and
 * turns an empty result into a HexDigestError that quotes the text.
 */
#include "client/updater/manifest/hex_digest.hpp"

#include "common/util/hex.hpp"
#include "common/util/quote.hpp"

namespace torvix {
namespace {

bool is_ascii_white_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

}  // namespace

std::optional<HexDigest> HexDigest::try_parse(std::string_view text) {
    std::string bytes;
    bytes.reserve(DIGEST_SIZE);
    std::size_t i = 0;
    while (i < text.size()) {
        // White space is skipped only where a pair may start: "0a f3" gives the bytes 10 and 243,
        // while "0 af3" fails because the space is read as a low digit.
        if (is_ascii_white_space(text[i])) {
            ++i;
            continue;
        }
        if (i + 1 >= text.size()) return std::nullopt;
        const int high = hex_digit_value(text[i]);
        const int low = hex_digit_value(text[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes.push_back(static_cast<char>(high * 16 + low));
        i += 2;
    }
    if (bytes.size() != DIGEST_SIZE) return std::nullopt;
    return HexDigest(std::move(bytes));
}

HexDigest HexDigest::parse(std::string_view text) {
    auto digest = try_parse(text);
    if (!digest)
        throw HexDigestError(in_quotes(text) + " is not a " + std::string(ALGORITHM_NAME) + " hexadecimal digest");
    return *std::move(digest);
}

std::string HexDigest::text() const {
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes_.size() * 2);
    for (const char byte : bytes_) {
        // Where char is signed, the byte 0xf3 is negative and would index before DIGITS; as
        // unsigned it is 243, giving 15 and 3, so "f3".
        const auto value = static_cast<unsigned char>(byte);
        text += DIGITS[value >> 4];
        text += DIGITS[value & 0x0f];
    }
    return text;
}

}  // namespace torvix
