#include "common/util/number_text.hpp"

#include <array>

namespace torvix {

std::string with_thousands_commas(std::uint64_t number) {
    const std::string digits = std::to_string(number);
    std::string text;
    text.reserve(digits.size() + digits.size() / 3);
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
        text += digits[i];
    }
    return text;
}

std::string with_thousands_commas(std::int64_t number) {
    if (number >= 0) return with_thousands_commas(static_cast<std::uint64_t>(number));
    // Negate in unsigned arithmetic so that the smallest value does not overflow.
    return "-" + with_thousands_commas(std::uint64_t{0} - static_cast<std::uint64_t>(number));
}

UnitSize unit_size(std::uint64_t byte_count) {
    using Wide = unsigned __int128;
    static constexpr std::array<const char*, 6> UNITS{"KB", "MB", "GB", "TB", "PB", "EB"};
    std::size_t unit_index = 0;
    Wide unit = 1000;
    while (unit_index + 1 < UNITS.size() && byte_count >= unit * 1000) {
        unit *= 1000;
        ++unit_index;
    }
    // The amount in the next smaller unit is byte_count / (unit / 1000); shown ÷ 1,000, that is
    // byte_count / unit, with the precision of its range.
    const Wide amount = byte_count;
    const Wide smaller_unit = unit / 1000;
    std::string number;
    if (amount >= Wide{100'000} * smaller_unit) {
        const Wide whole = (amount * 2 + unit) / (unit * 2);  // half up
        number = std::to_string(static_cast<std::uint64_t>(whole));
    } else if (amount >= Wide{10'000} * smaller_unit) {
        const Wide tenths = (amount * 20 + unit) / (unit * 2);  // half up
        number = std::to_string(static_cast<std::uint64_t>(tenths / 10)) + "." +
                 std::to_string(static_cast<std::uint64_t>(tenths % 10));
    } else {
        const Wide hundredths = (amount * 100 + unit - 1) / unit;  // rounded up
        const auto fraction = static_cast<unsigned>(hundredths % 100);
        number = std::to_string(static_cast<std::uint64_t>(hundredths / 100)) + "." +
                 (fraction < 10 ? "0" : "") + std::to_string(fraction);
    }
    return {number, UNITS[unit_index]};
}

}  // namespace torvix
