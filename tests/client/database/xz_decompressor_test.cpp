#include "client/database/xz_decompressor.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "client/database/catalogue_test_support.hpp"
#include "client/database/crafted_xz.hpp"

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

// The size of the text, or the error's message.
std::string unpacked_size_outcome(std::string_view compressed, unsigned thread_count) {
    try {
        return "size:" + std::to_string(decompress_xz(compressed, thread_count).size());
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

// A few crafted bytes must neither make the decoder reserve what they merely claim nor unpack
// without end: each fails at once, or at the size limit, with its reason.
TEST(XzDecompressorTest, InputsAskingForTooMuchFailWithTheirReason) {
    using namespace testing;
    constexpr std::uint64_t MIB = std::uint64_t{1} << 20;
    const std::string memory_limit = "error:Memory usage limit exceeded";
    // The limit for small inputs: 64 MiB.
    const std::string too_large = "error:Unpacked data exceeds the limit of 67,108,864 bytes";
    struct Case {
        std::string name;
        std::string compressed;
        std::string outcome;
    };
    const std::vector<Case> cases{
        {"LZMA-alone header with a 4 GiB dictionary", lzma_alone_header(UINT32_MAX, 16), memory_limit},
        {"the same of unknown size", lzma_alone_header(UINT32_MAX, UINT64_MAX), memory_limit},
        {"valid xz naming a 4 GiB dictionary", xz_with_dictionary_byte("{}", 40), memory_limit},
        {"valid xz naming a 1 MiB dictionary", xz_with_dictionary_byte("{}", 16), "size:2"},
        // Taken at its word, this index needs about 128 PiB.
        {"index claiming 2^53 blocks", xz_index_claiming_records(std::uint64_t{1} << 53), "error:Corrupt input data"},
        {"LZMA-alone declaring 128 GiB", lzma_alone_header(8 * MIB, std::uint64_t{1} << 37), too_large},
        {"xz index declaring 1 TiB", xz_declaring_size(std::uint64_t{1} << 40), too_large},
        {"64 MiB of zeros in streams of 1 MiB", xz_zero_streams(64), "size:" + std::to_string(64 * MIB)},
        {"65 MiB of zeros in streams of 1 MiB", xz_zero_streams(65), too_large},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(unpacked_size_outcome(c.compressed, 1), c.outcome);
        EXPECT_EQ(unpacked_size_outcome(c.compressed, 2), c.outcome);
    }
}

}  // namespace
}  // namespace torvix
