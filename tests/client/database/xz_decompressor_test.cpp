#include "client/database/xz_decompressor.hpp"

#include <gtest/gtest.h>

#include <string>

#include "client/database/catalogue_test_support.hpp"

namespace torvix {
namespace {

using testing::catalogue_xz;

// The text, or the error's message.
std::string unpack_outcome(std::string_view compressed, unsigned thread_count) {
    try {
        return "text:" + std::string{decompress_xz(compressed, thread_count).view()};
    } catch (const UnpackError& error) {
        return std::string{"error:"} + error.what();
    }
}

// Unpacking blocks side by side must give the same bytes, and the same message for damaged
// input, as unpacking them one after another.
TEST(XzDecompressorTest, ThreadedUnpackingGivesTheSameTextAndErrors) {
    std::string text;
    for (int i = 0; i < 60000; ++i) text += "line " + std::to_string(i * 7919 % 100003) + "\n";
    const std::string many_blocks = catalogue_xz(text, 4096);
    std::string corrupt = many_blocks;
    corrupt[corrupt.size() / 2] = static_cast<char>(corrupt[corrupt.size() / 2] ^ 0x40);
    struct Case {
        std::string name;
        std::string compressed;
        bool is_valid;
    };
    const std::vector<Case> cases{
        {"one block", catalogue_xz(text), true},
        {"many blocks", many_blocks, true},
        {"cut in the last block", many_blocks.substr(0, many_blocks.size() - 200), false},
        {"cut in the middle", many_blocks.substr(0, many_blocks.size() / 2), false},
        {"corrupt block", corrupt, false},
        {"concatenated", many_blocks + many_blocks, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string one = unpack_outcome(c.compressed, 1);
        EXPECT_EQ(unpack_outcome(c.compressed, 2), one);
        EXPECT_EQ(one.rfind("text:", 0) == 0, c.is_valid) << one.substr(0, 80);
        if (c.is_valid) {
            EXPECT_EQ(one.size(), 5 + text.size() * (c.name == "concatenated" ? 2 : 1));
        }
    }
}

}  // namespace
}  // namespace torvix
