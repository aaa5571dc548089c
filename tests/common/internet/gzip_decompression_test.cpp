#include "common/internet/gzip_decompression.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "common/util/file_io.hpp"

namespace torvix {
namespace {

constexpr std::uint64_t UNLIMITED = UINT64_MAX;

std::string data_file(const std::string& name) {
    return try_read_file(std::filesystem::path(TORVIX_TEST_DATA_DIR) / "internet" / name).value();
}

std::string known_text() {
    std::string text;
    for (int i = 0; i < 100; ++i) text += "The quick brown fox jumps over the lazy dog.\n";
    return text;
}

TEST(GzipDecompressionTest, DecompressesWholeStreams) {
    struct Case {
        const char* name;
        std::string compressed;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"one member", data_file("known_text.gz"), known_text()},
        {"two members, as concatenated files", data_file("two_members.gz"), "first member\nsecond member\n"},
        {"empty member", data_file("empty_text.gz"), ""},
        {"no data at all", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const auto result = try_decompress_gzip(c.compressed, UNLIMITED, error);
        ASSERT_TRUE(result.has_value()) << error;
        EXPECT_EQ(*result, c.expected);
    }
}

TEST(GzipDecompressionTest, ReportsDamagedStreams) {
    const std::string good = data_file("known_text.gz");
    std::string corrupted_body = good;
    corrupted_body[20] = static_cast<char>(corrupted_body[20] ^ 0x55);
    std::string corrupted_checksum = good;
    corrupted_checksum[good.size() - 6] = static_cast<char>(corrupted_checksum[good.size() - 6] ^ 0x01);
    struct Case {
        const char* name;
        std::string compressed;
        std::string expected_error;
    };
    const std::vector<Case> cases = {
        {"not gzip", "plain text, not compressed", "incorrect header check"},
        {"cut short", good.substr(0, good.size() / 2), "compressed data ended before the end of the gzip stream"},
        {"corrupted data", corrupted_body, ""},
        {"wrong checksum", corrupted_checksum, "incorrect data check"},
        {"rubbish after a member", good + "rubbish", "incorrect header check"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(try_decompress_gzip(c.compressed, UNLIMITED, error).has_value());
        EXPECT_FALSE(error.empty());
        if (!c.expected_error.empty()) {
            EXPECT_EQ(error, c.expected_error);
        }
    }
}

TEST(GzipDecompressionTest, StopsAsSoonAsTheOutputPassesItsLimit) {
    const std::string known = data_file("known_text.gz");
    const std::string zeros_member = data_file("mebibyte_of_zeros.gz");
    // A little over a mebibyte that would become a gibibyte.
    std::string bomb;
    for (int i = 0; i < 1024; ++i) bomb += zeros_member;
    const auto too_large = [](const std::string& limit) {
        return "Decompressed data exceeds the size limit of " + limit + " bytes";
    };
    struct Case {
        const char* name;
        std::string compressed;
        std::uint64_t max_size;
        // The size of the output, or the error.
        std::variant<std::size_t, std::string> expected;
    };
    const std::vector<Case> cases = {
        {"exactly the limit", known, 4500, std::size_t{4500}},
        {"one byte over", known, 4499, too_large("4,499")},
        {"nothing allowed, nothing there", data_file("empty_text.gz"), 0, std::size_t{0}},
        {"second member passes the limit", zeros_member + zeros_member, 2'097'151, too_large("2,097,151")},
        {"a gibibyte from a mebibyte", bomb, 1'048'576, too_large("1,048,576")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const auto result = try_decompress_gzip(c.compressed, c.max_size, error);
        if (const auto* expected_size = std::get_if<std::size_t>(&c.expected)) {
            ASSERT_TRUE(result.has_value()) << error;
            EXPECT_EQ(result->size(), *expected_size);
        } else {
            EXPECT_FALSE(result.has_value());
            EXPECT_EQ(error, std::get<std::string>(c.expected));
        }
    }
}

}  // namespace
}  // namespace torvix
