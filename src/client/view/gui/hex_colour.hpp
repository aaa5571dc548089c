#pragma once

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>

namespace torvix {

// A colour written as three hexadecimal digits ("#345"), each digit standing for a doubled
// digit. The theme derives hover and pressed shades by stepping every digit.
class HexColour {
public:
    // Throws (at compile time when constant-evaluated) for anything but "#" and three hex digits.
    constexpr explicit HexColour(std::string_view text)
        : digits_{digit_of(text, 1), digit_of(text, 2), digit_of(text, 3)} {
        if (text.size() != 4 || text[0] != '#') throw std::invalid_argument("not a three-digit colour");
    }

    // Each digit plus 2, at most F.
    [[nodiscard]] constexpr HexColour lighten() const { return stepped(2); }
    // Each digit minus 2, at least 0.
    [[nodiscard]] constexpr HexColour darken() const { return stepped(-2); }

    [[nodiscard]] constexpr int red() const { return digits_[0] * 17; }
    [[nodiscard]] constexpr int green() const { return digits_[1] * 17; }
    [[nodiscard]] constexpr int blue() const { return digits_[2] * 17; }

    // "#345"
    [[nodiscard]] std::string text() const;

    constexpr bool operator==(const HexColour&) const = default;

private:
    constexpr explicit HexColour(std::array<int, 3> digits) : digits_(digits) {}

    static constexpr int digit_of(std::string_view text, std::size_t index) {
        if (index >= text.size()) throw std::invalid_argument("not a three-digit colour");
        const char c = text[index];
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        throw std::invalid_argument("not a hexadecimal digit");
    }

    [[nodiscard]] constexpr HexColour stepped(int step) const {
        std::array<int, 3> digits{};
        for (std::size_t i = 0; i < digits.size(); ++i) {
            const int digit = digits_[i] + step;
            digits[i] = digit < 0 ? 0 : (digit > 15 ? 15 : digit);
        }
        return HexColour(digits);
    }

    std::array<int, 3> digits_;
};

}  // namespace torvix
