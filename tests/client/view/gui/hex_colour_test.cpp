/*
 * Checks a colour written as a hash sign and three hex digits: stepping it lighter or darker,
 * reading its channels and refusing malformed text.
 */
#include "client/view/gui/hex_colour.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace torvix {
namespace {

TEST(HexColour, LightensAndDarkensEveryDigitByTwoWithinRange) {
    struct Case {
        std::string colour;
        std::string lighter;
        std::string darker;
    };
    const std::vector<Case> cases{
        {"#345", "#567", "#123"}, {"#567", "#789", "#345"},
        {"#533", "#755", "#311"}, {"#EF1", "#FF3", "#CD0"},  // clamped at F and 0
        {"#000", "#222", "#000"}, {"#fff", "#FFF", "#DDD"},  // lower-case digits read as upper-case
    };
    for (const auto& c : cases) {
        // Clamping loses information: "#EF1" lightens to "#FF3", and darkening that would give
        // "#DD1".
        const HexColour colour(c.colour);
        EXPECT_EQ(colour.lighten().text(), c.lighter) << c.colour;
        EXPECT_EQ(colour.darken().text(), c.darker) << c.colour;
    }
    EXPECT_EQ(HexColour("#345").lighten().lighten().text(), "#789");
}

TEST(HexColour, EachDigitStandsForADoubledDigit) {
    const HexColour colour("#FD3");
    EXPECT_EQ(colour.red(), 0xFF);
    // Doubling a digit multiplies it by 17: D is 13, and 13 * 17 = 221 = 0xDD.
    EXPECT_EQ(colour.green(), 0xDD);
    EXPECT_EQ(colour.blue(), 0x33);
}

TEST(HexColour, RefusesAnythingButThreeHexDigits) {
    // A missing hash sign and the six-digit form are refused too.
    for (const char* text : {"", "#", "#12", "#1234", "345", "#34G", "#FFFFFF"}) {
        EXPECT_THROW(HexColour{text}, std::invalid_argument) << text;
    }
}

}  // namespace
}  // namespace torvix
