#pragma once

#include <cstdint>
#include <string>

namespace torvix {

// A whole number with a comma between groups of three digits: 1234567 -> "1,234,567".
std::string with_thousands_commas(std::int64_t number);
std::string with_thousands_commas(std::uint64_t number);

// Sizes in units of 1,000 bytes, split into the number text and the unit text ("245", "MB").
struct UnitSize {
    std::string number;
    std::string unit;

    [[nodiscard]] std::string text() const { return number + " " + unit; }
};

UnitSize unit_size(std::uint64_t byte_count);

}  // namespace torvix
