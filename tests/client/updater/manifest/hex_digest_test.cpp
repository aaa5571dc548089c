/*
 * Tests the digest value type: parsing hexadecimal text, printing it back, and comparing and
 * hashing by content. Reference digests come from OpenSSL as raw bytes, which go straight to the
 * constructor, while hexadecimal text goes through parse. The parameterized test handles both
 * accepted and rejected texts, and the plain tests cover equality, set membership and the
 * default-constructed digest.
 */
#include "client/updater/manifest/hex_digest.hpp"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <memory>
#include <string>
#include <unordered_set>

namespace torvix {
namespace {

// SHA3-224 of some bytes, through the same library the program hashes files with.
std::string sha3_224(std::string_view data) {
    // The context is owned by the unique_ptr, so it is released on return.
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EXPECT_EQ(EVP_DigestInit_ex(context.get(), EVP_sha3_224(), nullptr), 1);
    EXPECT_EQ(EVP_DigestUpdate(context.get(), data.data(), data.size()), 1);
    EXPECT_EQ(EVP_DigestFinal_ex(context.get(), digest, &length), 1);
    // The length is passed explicitly because raw digest bytes may include zeros, which would end
    // a C string early.
    return std::string(reinterpret_cast<const char*>(digest), length);
}

// The well-known SHA3-224 digest of the empty input.
constexpr const char* EMPTY_INPUT_DIGEST = "6b4e03423667dbb73b6e15454f0eb1abd4597f9a1b078e3f5b5a6bc7";

struct ParseCase {
    std::string text;
    std::string expected_text;  // empty when parsing must fail
};

class HexDigestParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(HexDigestParseTest, ParsesOrFailsWithTheDigestMessage) {
    const auto& [text, expected_text] = GetParam();
    if (!expected_text.empty()) {
        const HexDigest digest = HexDigest::parse(text);
        EXPECT_EQ(digest.text(), expected_text);
        EXPECT_EQ(digest.digest_bytes().size(), HexDigest::DIGEST_SIZE);
        return;
    }
    try {
        (void)HexDigest::parse(text);
        ADD_FAILURE() << "parsed " << text;
    } catch (const HexDigestError& error) {
        EXPECT_EQ(error.what(), "'" + text + "' is not a SHA3-224 hexadecimal digest");
    }
}

const std::string LOWER(EMPTY_INPUT_DIGEST);
const std::string UPPER = "6B4E03423667DBB73B6E15454F0EB1ABD4597F9A1B078E3F5B5A6BC7";

// A valid text has 56 hex digits, two for each of 28 bytes. Upper case and whitespace between
// pairs are accepted, and the result prints in lower case without gaps. The failures are 54 and 58
// digits (a byte short or over), 55 and 57 (half a byte), a space splitting a pair as in "6 b",
// non-hex characters, and empty text. The "0x" case keeps the length at 56, so it fails on the x
// alone.
INSTANTIATE_TEST_SUITE_P(Texts, HexDigestParseTest,
                         ::testing::Values(ParseCase{LOWER, LOWER}, ParseCase{UPPER, LOWER},
                                           ParseCase{" 6b 4e\t03\n" + LOWER.substr(6) + "  ", LOWER},
                                           ParseCase{LOWER.substr(0, 54), ""}, ParseCase{LOWER + "00", ""},
                                           ParseCase{LOWER.substr(0, 55), ""}, ParseCase{LOWER + "0", ""},
                                           ParseCase{"g" + LOWER.substr(1), ""}, ParseCase{"6 b" + LOWER.substr(2), ""},
                                           ParseCase{"0x" + LOWER.substr(2), ""},
                                           ParseCase{LOWER.substr(0, 55) + "-", ""}, ParseCase{"", ""}));

TEST(HexDigestTest, MatchesTheLibraryDigestOfContent) {
    EXPECT_EQ(HexDigest(sha3_224("")).text(), EMPTY_INPUT_DIGEST);
    const HexDigest computed(sha3_224("torvix"));
    // Printing and parsing are inverses: the parsed text must equal the digest built from raw
    // bytes.
    EXPECT_EQ(HexDigest::parse(computed.text()), computed);
    EXPECT_EQ(HexDigest::ALGORITHM_NAME, "SHA3-224");
}

TEST(HexDigestTest, EqualityAndHashFollowTheBytes) {
    const HexDigest lower = HexDigest::parse(LOWER);
    const HexDigest upper = HexDigest::parse(UPPER);
    const HexDigest other(sha3_224("other"));
    EXPECT_EQ(lower, upper);
    EXPECT_FALSE(lower == other);
    std::unordered_set<HexDigest> set{lower, upper, other};
    // Three insertions leave two entries, because the digests parsed from lower and upper case are
    // equal and must therefore also hash alike.
    EXPECT_EQ(set.size(), 2u);
}

TEST(HexDigestTest, EmptyDigestPrintsEmptyAndEqualsNoRealDigest) {
    const HexDigest empty;
    EXPECT_EQ(empty.text(), "");
    EXPECT_TRUE(empty.digest_bytes().empty());
    EXPECT_FALSE(empty == HexDigest::parse(LOWER));
}

}  // namespace
}  // namespace torvix
