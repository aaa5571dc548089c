/*
 * Checks how the version and digest schema items, and the map keys of the same two kinds, turn
 * text into values and back. The parameterised tests feed JSON through item_load_error, which
 * turns a SchemaLoadError into its message so that success and failure can be compared in one
 * table. The plain tests cover items before loading, the letter case of saved digests, and the
 * keys, which raise KeyParseError instead and word it without the key name.
 */
#include "client/updater/manifest/version_schema_items.hpp"

#include <gtest/gtest.h>

#include <string>

#include "client/updater/manifest/manifest_test_support.hpp"

namespace torvix {
namespace {

// Only SchemaLoadError becomes a message; an exception of another type escapes and fails the
// calling test.
std::string item_load_error(IItem& item, const std::string& json_value) {
    try {
        item.load(manifest_test::parse_json(json_value));
    } catch (const SchemaLoadError& error) {
        return error.what();
    }
    return {};
}

// json_value is JSON source, so text carries its own quotes: R"("1.2")" is text that is no
// version, while "1.2" is a number and fails earlier as not text.
struct ItemCase {
    std::string json_value;
    std::string expected_message;  // empty when the value loads
};

class VersionNumberItemTest : public ::testing::TestWithParam<ItemCase> {};

TEST_P(VersionNumberItemTest, LoadsOrFails) {
    VersionNumberItem item(nullptr, "version");
    EXPECT_EQ(item_load_error(item, GetParam().json_value), GetParam().expected_message);
    // A refused value leaves nothing worth saving, so the round trip is checked just for values
    // that load.
    if (GetParam().expected_message.empty()) {
        EXPECT_EQ(*item.save(), manifest_test::parse_json(GetParam().json_value));
    }
}

INSTANTIATE_TEST_SUITE_P(Values, VersionNumberItemTest,
                         ::testing::Values(ItemCase{R"("1.2.3-beta.4")", ""},
                                           ItemCase{R"("1.2")",
                                                    "Key 'version' value '1.2' is not a Semantic Version number"},
                                           ItemCase{R"("")", "Key 'version' value is blank"},
                                           ItemCase{"1.2", "Key 'version' value is not text"},
                                           ItemCase{"null", "Key 'version' value is not text"}));

class HexDigestItemTest : public ::testing::TestWithParam<ItemCase> {};

// There is no round trip here, because saving changes the letter case of the digest.
TEST_P(HexDigestItemTest, LoadsOrFails) {
    HexDigestItem item(nullptr, "digest");
    EXPECT_EQ(item_load_error(item, GetParam().json_value), GetParam().expected_message);
}

INSTANTIATE_TEST_SUITE_P(
    Values, HexDigestItemTest,
    ::testing::Values(ItemCase{R"("6B4E03423667DBB73B6E15454F0EB1ABD4597F9A1B078E3F5B5A6BC7")", ""},
                      ItemCase{R"("")", "Key 'digest' value '' is not a SHA3-224 hexadecimal digest"},
                      ItemCase{R"("abc")", "Key 'digest' value 'abc' is not a SHA3-224 hexadecimal digest"},
                      ItemCase{"[]", "Key 'digest' value is not text"}));

TEST(VersionSchemaItemsTest, FreshItemsHoldTheirInitialValues) {
    const VersionNumberItem version(nullptr, "version");
    const HexDigestItem digest(nullptr, "digest");
    EXPECT_EQ(version.value(), VersionNumber(0, 0, 0));
    EXPECT_EQ(*version.save(), "0.0.0");
    EXPECT_EQ(*digest.save(), "");
    EXPECT_TRUE(digest.value().digest_bytes().empty());
}

TEST(VersionSchemaItemsTest, DigestItemSavesLowerCase) {
    HexDigestItem item(nullptr, "digest");
    // Stops the test if loading fails, since the save below would then say nothing about letter
    // case.
    ASSERT_EQ(item_load_error(item, R"("6B4E03423667DBB73B6E15454F0EB1ABD4597F9A1B078E3F5B5A6BC7")"), "");
    EXPECT_EQ(*item.save(), "6b4e03423667dbb73b6e15454f0eb1abd4597f9a1b078e3f5b5a6bc7");
}

TEST(VersionSchemaItemsTest, KeysParseOrRaiseKeyParseErrorWithTheSameMessage) {
    EXPECT_EQ(VersionNumberKey::Creator().parse("1.0.0-rc.2")->get_key_value(), VersionNumber::parse("1.0.0-rc.2"));
    EXPECT_EQ(VersionNumberKey::Creator().from_base_type(VersionNumber(3, 2, 1))->name(), "3.2.1");
    EXPECT_EQ(HexDigestKey::Creator().parse("6B4E03423667DBB73B6E15454F0EB1ABD4597F9A1B078E3F5B5A6BC7")->name(),
              "6b4e03423667dbb73b6e15454f0eb1abd4597f9a1b078e3f5b5a6bc7");
    try {
        (void)VersionNumberKey::Creator().parse("v1");
        // Without this line a parse that succeeds would skip the handler and the test would pass.
        ADD_FAILURE() << "parsed v1";
    } catch (const KeyParseError& error) {
        EXPECT_STREQ(error.what(), "'v1' is not a Semantic Version number");
    }
    try {
        (void)HexDigestKey::Creator().parse("zz");
        ADD_FAILURE() << "parsed zz";
    } catch (const KeyParseError& error) {
        EXPECT_STREQ(error.what(), "'zz' is not a SHA3-224 hexadecimal digest");
    }
}

}  // namespace
}  // namespace torvix
