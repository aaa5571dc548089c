/*
 * Loads update directory documents from JSON text and checks the register of assets inside them:
 * what it exposes after loading, which registers are refused and with what message, and which
 * download URL an asset gets. The tests build a document around a register, pass it to load_error
 * with a new schema object, and go on to read, resolve or save only when the returned message is
 * empty. Two tables drive the refusals and the URLs, and their descriptions double as test names.
 */
#include <gtest/gtest.h>

#include <string>

#include "client/updater/manifest/manifest_test_support.hpp"
#include "client/updater/manifest/update_directory_schema.hpp"

namespace torvix {
namespace {

using manifest_test::load_error;
using manifest_test::parse_json;

// Fifty-six hexadecimal digits, which is 224 bits at four bits a digit. The letters are lower case
// because expected messages, URLs and saved keys embed this text directly, and the digest's text
// form is lower case.
const std::string DIGEST_A = "6b4e03423667dbb73b6e15454f0eb1abd4597f9a1b078e3f5b5a6bc7";
const std::string DIGEST_B = "a4e03423667dbb73b6e15454f0eb1abd4597f9a1b078e3f5b5a6bc76";
// Well formed but absent from the registers below, so a lookup with it misses instead of failing
// to parse.
const std::string DIGEST_C = "0000000000000000000000000000000000000000000000000000abcd";
// Relative asset URLs are resolved against this address. Its last segment, directory.json, is
// dropped first, so "a/x1/b.bin" lands under /torvix/.
constexpr const char* BASE_URL = "https://updates.example.org/torvix/directory.json";

// An update directory with the given asset register object.
std::string directory_with_register(const std::string& register_json) {
    // The argument is spliced in as raw JSON, so it must be a complete object, though its contents
    // may be wrong on purpose.
    return R"({"format": 2, "versionManifestUri": "versions.json", "assetRegister": )" + register_json + "}";
}

TEST(UpdateDirectoryTest, LoadsTheRegister) {
    UpdateDirectorySchema directory;
    // The first asset has neither id nor uri and the second has an id alone. Both are accepted
    // because the template can supply their URLs.
    const std::string json =
        directory_with_register(R"({"templateAssetUri": "assets/<>.bin", "assets": {")" + DIGEST_A +
                                R"(": {"size": 10}, ")" + DIGEST_B + R"(": {"id": "x1", "size": 20}}})");
    // An empty message means the load succeeded. ASSERT stops the test otherwise, since the reads
    // below need a loaded register.
    ASSERT_EQ(load_error(directory, json), "");
    // Reading through the interface checks what a caller holding just an IUpdateDirectory sees.
    const IUpdateDirectory& view = directory;
    EXPECT_EQ(view.format(), 2);
    // URLs come back as the document writes them; resolving against a base is a separate step,
    // done by resolve_asset_url.
    EXPECT_EQ(view.version_manifest_url(), "versions.json");
    EXPECT_EQ(view.asset_register().template_asset_url(), "assets/<>.bin");
    const auto assets = view.asset_register().assets();
    ASSERT_EQ(assets.size(), 2u);
    const IAsset& second = assets.get(HexDigest::parse(DIGEST_B));
    EXPECT_EQ(second.digest().text(), DIGEST_B);
    EXPECT_EQ(second.identifier(), "x1");
    EXPECT_FALSE(second.url().has_value());
    EXPECT_EQ(second.size(), 20);
    // Digest keys are found by their bytes, whatever the letter case of the text.
    EXPECT_NE(assets.try_get(HexDigest::parse("6B4E03423667DBB73B6E15454F0EB1ABD4597F9A1B078E3F5B5A6BC7")), nullptr);
}

struct RegisterFailureCase {
    // Becomes the test's name as well, so two descriptions in one table must still differ once
    // spaces have turned into underscores.
    std::string description;
    std::string register_json;
    std::string expected_message;  // empty when the register is valid
};

class AssetRegisterCheckTest : public ::testing::TestWithParam<RegisterFailureCase> {};

TEST_P(AssetRegisterCheckTest, ChecksEveryAssetCanBeReached) {
    UpdateDirectorySchema directory;
    // The whole message is compared, so a change of wording in the schema has to be matched in the
    // table.
    EXPECT_EQ(load_error(directory, directory_with_register(GetParam().register_json)), GetParam().expected_message);
}

// With a template, an asset may give an id, its own uri or neither, but not both. Without one it
// must give a uri, and an id does not help. A template needs the "<>" placeholder even when the
// asset has its own uri. The 55-character key is one digit short and is echoed as written, while a
// valid upper-case key is named in lower case because the message prints the parsed digest.
INSTANTIATE_TEST_SUITE_P(
    Registers, AssetRegisterCheckTest,
    ::testing::Values(
        RegisterFailureCase{"uri without template",
                            R"({"assets": {")" + DIGEST_A + R"(": {"uri": "a.bin", "size": 1}}})", ""},
        RegisterFailureCase{"neither with template",
                            R"({"templateAssetUri": "<>", "assets": {")" + DIGEST_A + R"(": {"size": 1}}})", ""},
        RegisterFailureCase{"id with template",
                            R"({"templateAssetUri": "<>", "assets": {")" + DIGEST_A + R"(": {"id": "i", "size": 1}}})",
                            ""},
        RegisterFailureCase{"no assets", R"({"assets": {}})", ""},
        RegisterFailureCase{
            "template without placeholder",
            R"({"templateAssetUri": "assets/x.bin", "assets": {")" + DIGEST_A + R"(": {"uri": "a.bin", "size": 1}}})",
            "'assetRegister/templateAssetUri' value 'assets/x.bin' does not include the '<>' placeholder"},
        RegisterFailureCase{"neither without template", R"({"assets": {")" + DIGEST_A + R"(": {"size": 1}}})",
                            "Asset '" + DIGEST_A + "' must specify a URL when there is no template URL"},
        RegisterFailureCase{"id without template", R"({"assets": {")" + DIGEST_A + R"(": {"id": "i", "size": 1}}})",
                            "Asset '" + DIGEST_A + "' must specify a URL when there is no template URL"},
        RegisterFailureCase{
            "both with template",
            R"({"templateAssetUri": "<>", "assets": {")" + DIGEST_A + R"(": {"id": "i", "uri": "u", "size": 1}}})",
            "Asset '" + DIGEST_A + "' cannot specify both 'id' and 'uri' fields"},
        RegisterFailureCase{"upper-case digest named in lower case",
                            R"({"assets": {"6B4E03423667DBB73B6E15454F0EB1ABD4597F9A1B078E3F5B5A6BC7": {"size": 1}}})",
                            "Asset '" + DIGEST_A + "' must specify a URL when there is no template URL"},
        RegisterFailureCase{"short digest key",
                            R"({"assets": {")" + DIGEST_A.substr(0, 55) + R"(": {"uri": "u", "size": 1}}})",
                            "Key 'assetRegister/assets/" + DIGEST_A.substr(0, 55) + "': '" + DIGEST_A.substr(0, 55) +
                                "' is not a SHA3-224 hexadecimal digest"},
        RegisterFailureCase{"missing size", R"({"assets": {")" + DIGEST_A + R"(": {"uri": "u"}}})",
                            "Key 'assetRegister/assets/" + DIGEST_A + "/size' is missing"},
        RegisterFailureCase{"unknown asset member",
                            R"({"assets": {")" + DIGEST_A + R"(": {"uri": "u", "size": 1, "md5": "x"}}})",
                            "Key 'assetRegister/assets/" + DIGEST_A + "/md5' is unknown"},
        RegisterFailureCase{"blank template", R"({"templateAssetUri": "", "assets": {}})",
                            "Key 'assetRegister/templateAssetUri' value is blank"},
        RegisterFailureCase{"missing assets", R"({"templateAssetUri": "<>"})",
                            "Key 'assetRegister/assets' is missing"}),
    [](const ::testing::TestParamInfo<RegisterFailureCase>& info) {
        // GoogleTest accepts only letters, digits and underscores here, so "id with template"
        // becomes "id_with_template".
        std::string name = info.param.description;
        for (char& c : name) {
            // The cast is needed because std::isalnum has undefined behaviour for a negative char.
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        }
        return name;
    });

TEST(UpdateDirectoryTest, FormatIsChecked) {
    UpdateDirectorySchema directory;
    // The document has no other members, so this also shows that a wrong format is reported ahead
    // of missing keys.
    EXPECT_EQ(load_error(directory, R"({"format": 1})"),
              "Unsupported update directory format of '1'; expected to be '2'");
}

struct ResolveCase {
    std::string description;
    std::string register_json;
    std::string digest;
    // Holds no value when the register has no asset with that digest.
    std::optional<std::string> expected_url;
};

class ResolveAssetUrlTest : public ::testing::TestWithParam<ResolveCase> {};

TEST_P(ResolveAssetUrlTest, GivesTheDownloadUrl) {
    UpdateDirectorySchema directory;
    // A register that failed to load would make the URL check below meaningless, so the test stops
    // here.
    ASSERT_EQ(load_error(directory, directory_with_register(GetParam().register_json)), "");
    EXPECT_EQ(directory.asset_register().resolve_asset_url(BASE_URL, HexDigest::parse(GetParam().digest)),
              GetParam().expected_url);
}

// The placeholder takes the asset's id, or its digest when it has none. With id "q", "<>/<>" gives
// "q/q", which becomes ".../torvix/q/q" against the base. An asset's own uri wins over the
// template: "../files/app.bin" climbs out of /torvix/ to "/files/app.bin". Absolute URLs, file:
// ones included, ignore the base.
INSTANTIATE_TEST_SUITE_P(
    Assets, ResolveAssetUrlTest,
    ::testing::Values(
        ResolveCase{"template with id",
                    R"({"templateAssetUri": "a/<>/b.bin", "assets": {")" + DIGEST_A + R"(": {"id": "x1", "size": 1}}})",
                    DIGEST_A, "https://updates.example.org/torvix/a/x1/b.bin"},
        ResolveCase{"template with digest",
                    R"({"templateAssetUri": "a/<>/b.bin", "assets": {")" + DIGEST_A + R"(": {"size": 1}}})", DIGEST_A,
                    "https://updates.example.org/torvix/a/" + DIGEST_A + "/b.bin"},
        ResolveCase{"every placeholder replaced",
                    R"({"templateAssetUri": "<>/<>", "assets": {")" + DIGEST_A + R"(": {"id": "q", "size": 1}}})",
                    DIGEST_A, "https://updates.example.org/torvix/q/q"},
        ResolveCase{
            "absolute template",
            R"({"templateAssetUri": "https://cdn.example.org/<>", "assets": {")" + DIGEST_A + R"(": {"size": 1}}})",
            DIGEST_A, "https://cdn.example.org/" + DIGEST_A},
        ResolveCase{
            "own relative uri",
            R"({"templateAssetUri": "<>", "assets": {")" + DIGEST_A + R"(": {"uri": "../files/app.bin", "size": 1}}})",
            DIGEST_A, "https://updates.example.org/files/app.bin"},
        ResolveCase{"own absolute uri",
                    R"({"assets": {")" + DIGEST_A + R"(": {"uri": "file:///srv/app.bin", "size": 1}}})", DIGEST_A,
                    "file:///srv/app.bin"},
        ResolveCase{"unknown digest", R"({"templateAssetUri": "<>", "assets": {")" + DIGEST_A + R"(": {"size": 1}}})",
                    DIGEST_C, std::nullopt}),
    [](const ::testing::TestParamInfo<ResolveCase>& info) {
        std::string name = info.param.description;
        for (char& c : name) {
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        }
        return name;
    });

TEST(UpdateDirectoryTest, SavesAssetsWithOptionalMembersLeftOut) {
    UpdateDirectorySchema directory;
    const std::string json =
        directory_with_register(R"({"assets": {")" + DIGEST_A + R"(": {"uri": "a.bin", "size": 3}}})");
    ASSERT_EQ(load_error(directory, json), "");
    // Both sides are parsed values, so spacing does not matter. This asset has no id and the
    // register no template, so a save that wrote either as null or as empty text would fail here.
    EXPECT_EQ(*directory.save(), parse_json(json));
}

}  // namespace
}  // namespace torvix
