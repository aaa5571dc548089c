/*
 * Checks gzip decompression through two entry points: a function that turns one whole string into
 * another, and a decoder that takes its input in pieces and pushes its output into a sink. The
 * tests are tables of named cases, with SCOPED_TRACE putting the case name into a failure message.
 * Compressed inputs come from data files, and damaged or oversized ones are built from those in
 * memory. PieceRecorder stands at the receiving end of the decoder, so the tests can see both the
 * joined output and how it was divided.
 */
#include "common/internet/gzip_decompression.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "common/util/file_io.hpp"

namespace torvix {
namespace {

// The largest value the limit's type can hold, so no output can pass it.
constexpr std::uint64_t UNLIMITED = UINT64_MAX;

// value() throws when the read yields nothing, so a missing data file fails the test here instead
// of being compared as empty input.
std::string data_file(const std::string& name) {
    return try_read_file(std::filesystem::path(TORVIX_TEST_DATA_DIR) / "internet" / name).value();
}

// The line is 45 bytes with its newline, so 100 of them make the 4,500 bytes that the size-limit
// cases count on.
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
        // Must be an ASSERT, because the next line dereferences the result.
        ASSERT_TRUE(result.has_value()) << error;
        EXPECT_EQ(*result, c.expected);
    }
}

TEST(GzipDecompressionTest, ReportsDamagedStreams) {
    const std::string good = data_file("known_text.gz");
    std::string corrupted_body = good;
    // XOR with a non-zero mask changes the byte whatever its value was, so this copy is sure to
    // differ from the good one.
    corrupted_body[20] = static_cast<char>(corrupted_body[20] ^ 0x55);
    std::string corrupted_checksum = good;
    // A gzip member ends in four bytes of CRC-32 and four of length. The sixth byte from the end
    // is therefore in the checksum, and the compressed data before it stays intact.
    corrupted_checksum[good.size() - 6] = static_cast<char>(corrupted_checksum[good.size() - 6] ^ 0x01);
    struct Case {
        const char* name;
        std::string compressed;
        std::string expected_error;
    };
    // An empty expected_error asks for some message without fixing its wording, as for the flipped
    // body byte. The last case shows that bytes after a complete member are read as the header of
    // another one.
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
    // 1,024 members of one mebibyte each, joined as a multi-member stream.
    for (int i = 0; i < 1024; ++i) bomb += zeros_member;
    // The limit is passed as text because the message shows it with thousands separators.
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
    // The limit is inclusive: 4,500 bytes pass at 4,500 and fail at 4,499. It counts the members
    // together: two mebibytes are 2,097,152 bytes, one more than the 2,097,151 allowed, though
    // either member alone would fit.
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
        // get_if gives null when the case holds an error text, so the other branch can take the
        // string without a check.
        if (const auto* expected_size = std::get_if<std::size_t>(&c.expected)) {
            ASSERT_TRUE(result.has_value()) << error;
            EXPECT_EQ(result->size(), *expected_size);
        } else {
            EXPECT_FALSE(result.has_value());
            EXPECT_EQ(error, std::get<std::string>(c.expected));
        }
    }
}

// Keeps what it is given, and the size of its largest piece; refuses anything past `capacity`.
struct PieceRecorder final : IContentSink {
    explicit PieceRecorder(std::size_t capacity = SIZE_MAX) : capacity(capacity) {}

    std::optional<std::string> try_write(std::string_view data) override {
        // A piece is taken whole or not at all, so content stays within capacity and the
        // subtraction can't wrap. Adding the two sizes instead could overflow with a capacity near
        // SIZE_MAX.
        if (data.size() > capacity - content.size()) return "no room";
        content += data;
        largest_piece = std::max(largest_piece, data.size());
        return std::nullopt;
    }

    std::size_t capacity;
    std::string content;
    std::size_t largest_piece = 0;
};

TEST(GzipStreamDecoderTest, GivesTheSameOutputHoweverTheInputIsCut) {
    const std::string two_members = data_file("two_members.gz");
    const std::string known = data_file("known_text.gz");
    struct Case {
        const char* name;
        std::string compressed;
        std::size_t piece_size;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"one byte at a time", known, 1, known_text()},
        {"members cut anywhere", two_members, 7, "first member\nsecond member\n"},
        {"all at once", two_members + known, SIZE_MAX, "first member\nsecond member\n" + known_text()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PieceRecorder output;
        GzipStreamDecoder decoder(output, UNLIMITED);
        // substr shortens the last piece to what is left. With a piece size of SIZE_MAX the first
        // piece is the whole input, and start then becomes SIZE_MAX, which ends the loop.
        for (std::size_t start = 0; start < c.compressed.size(); start += c.piece_size) {
            ASSERT_EQ(decoder.try_feed(std::string_view(c.compressed).substr(start, c.piece_size)), std::nullopt);
        }
        EXPECT_EQ(decoder.try_finish(), std::nullopt);
        EXPECT_EQ(output.content, c.expected);
        EXPECT_EQ(decoder.output_size(), c.expected.size());
    }
}

TEST(GzipStreamDecoderTest, HandsOnTheOutputInBlocksAndNamesWhatWentWrong) {
    const std::string zeros_member = data_file("mebibyte_of_zeros.gz");
    const std::string known = data_file("known_text.gz");
    struct Case {
        const char* name;
        std::string compressed;
        std::uint64_t max_size;
        std::size_t sink_capacity;
        GzipStreamDecoder::Failure expected_failure;
        std::optional<std::string> expected_error;
    };
    // The sink with room for 100,000 bytes can take a first block of at most 65,536 but not the
    // whole mebibyte, so a later block is refused. The sink's own text, "no room", must come back
    // as the decoder's error, under a failure kind separate from the size limit.
    const std::vector<Case> cases = {
        {"two mebibytes of zeros", zeros_member + zeros_member, UNLIMITED, SIZE_MAX, GzipStreamDecoder::Failure::NONE,
         std::nullopt},
        {"not gzip", "plain text", UNLIMITED, SIZE_MAX, GzipStreamDecoder::Failure::DATA, "incorrect header check"},
        {"cut short", known.substr(0, known.size() / 2), UNLIMITED, SIZE_MAX, GzipStreamDecoder::Failure::DATA,
         "compressed data ended before the end of the gzip stream"},
        {"past the limit", zeros_member, 1000, SIZE_MAX, GzipStreamDecoder::Failure::SIZE_LIMIT,
         "Decompressed data exceeds the size limit of 1,000 bytes"},
        {"refused by the sink", zeros_member, UNLIMITED, 100'000, GzipStreamDecoder::Failure::OUTPUT, "no room"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PieceRecorder output(c.sink_capacity);
        GzipStreamDecoder decoder(output, c.max_size);
        auto error = decoder.try_feed(c.compressed);
        // Finishing is asked for only after a clean feed, so an earlier error isn't replaced.
        if (!error) error = decoder.try_finish();
        EXPECT_EQ(error, c.expected_error);
        EXPECT_EQ(decoder.failure(), c.expected_failure);
        // Never the whole output at once: the decoder holds one block at most.
        EXPECT_LE(output.largest_piece, std::size_t{65536});
        if (!c.expected_error) {
            // 2 << 20 is 2,097,152, the two mebibytes of the one case that succeeds. Another
            // successful case would need its own expected content.
            EXPECT_EQ(output.content, std::string(2 << 20, '\0'));
        }
        // A failure stays.
        if (c.expected_error) {
            // The input here is a good stream, so the repeated error can come only from the state
            // the decoder kept.
            EXPECT_EQ(decoder.try_feed(known), c.expected_error);
        }
    }
}

}  // namespace
}  // namespace torvix
