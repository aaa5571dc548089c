/*
 * Checks how enum members are turned into text and found again from it, using enums of the program
 * itself. One test lists names and value texts for whole enums, the next looks members up by
 * either kind of text, and the last converts single members.
 */
#include "common/util/enum_names.hpp"

#include <gtest/gtest.h>

#include "client/database/tease_enums.hpp"
#include "common/system/platform.hpp"

namespace torvix {
namespace {

using Texts = std::vector<std::string>;

TEST(EnumNames, ListsNamesAndValuesInDeclarationOrder) {
    // The extra parentheses stop the preprocessor from splitting the macro's arguments at the
    // commas inside the braces.
    EXPECT_EQ(names<TeaseType>(), (Texts{"REGULAR", "AUDIO", "NYX", "EOS"}));
    EXPECT_EQ(lowercase_names<TeaseType>(), (Texts{"regular", "audio", "nyx", "eos"}));
    EXPECT_EQ(text_of_values<TeaseType>(), (Texts{"reg", "aud", "nyx", "eos"}));
    EXPECT_EQ(uppercase_text_of_values<TeaseType>(), (Texts{"REG", "AUD", "NYX", "EOS"}));
    // The values of this enum are numbers, so their texts are decimal digits.
    EXPECT_EQ(text_of_values<TotmStatus>(), (Texts{"0", "1", "2"}));
    EXPECT_EQ(text_of_values<Platform>(), (Texts{"Unknown", "Linux", "MacOS", "Windows"}));
    EXPECT_EQ(lowercase_text_of_values<Platform>(), (Texts{"unknown", "linux", "macos", "windows"}));
    EXPECT_EQ(uppercase_names<AuthorStatus>(), (Texts{"ACTIVE", "UNKNOWN", "GONE"}));
}

TEST(EnumNames, LooksUpNamesWithOrWithoutLetterCase) {
    EXPECT_EQ(try_lookup_name<TeaseType>("NYX"), TeaseType::NYX);
    EXPECT_EQ(try_lookup_name<TeaseType>("nyx"), std::nullopt);
    EXPECT_EQ(try_lookup_name<TeaseType>("nyx", false), TeaseType::NYX);
    EXPECT_EQ(try_lookup_name<TeaseType>("Audio", false), TeaseType::AUDIO);
    // "aud" is the value text of AUDIO, not its name, so ignoring case does not help here.
    EXPECT_EQ(try_lookup_name<TeaseType>("aud", false), std::nullopt);
    EXPECT_EQ(try_lookup_name<TeaseType>("", false), std::nullopt);
    EXPECT_EQ(try_lookup_value_text<TeaseType>("AUD", false), TeaseType::AUDIO);
    EXPECT_EQ(try_lookup_value_text<TeaseType>("AUD"), std::nullopt);
}

TEST(EnumNames, NamesAndValueTextsOfOneMember) {
    EXPECT_EQ(name_of(TotmStatus::WINNER), "WINNER");
    EXPECT_EQ(value_text_of(TeaseType::EOS), "eos");
    EXPECT_EQ(value_text_of(Platform::MACOS), "MacOS");
}

}  // namespace
}  // namespace torvix
