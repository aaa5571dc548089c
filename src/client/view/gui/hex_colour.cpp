/*
 * Writes a colour as "#" and three uppercase digits, so "#abc" comes back as "#ABC".
 */
#include "client/view/gui/hex_colour.hpp"

namespace torvix {

std::string HexColour::text() const {
    static constexpr std::string_view HEX = "0123456789ABCDEF";
    std::string text = "#";
    for (const int digit : digits_) text += HEX[static_cast<std::size_t>(digit)];
    return text;
}

}  // namespace torvix
