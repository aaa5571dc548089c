/*
 * Builds small thumbnail files in memory, loads them with load_thumbnail_database and checks
 * lookups, progress lines and error text. Such a file is a four-byte size, the packed JSON index
 * and then the packed images. The index holds sizes and no offsets, so an image starts at the sum
 * of the sizes before it, and one wrong size would shift all later images. load_bytes writes,
 * loads and collects the outcome in a LoadResult; failure_lines builds the output expected when a
 * given step stops the load.
 */
#include "client/database/thumbnail_database.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <optional>

#include "client/database/catalogue_test_support.hpp"
#include "client/database/crafted_xz.hpp"

namespace torvix {
namespace {

using testing::catalogue_lzma_alone;
using testing::catalogue_xz;
using testing::CatalogueFakeProgressDisplay;
using testing::CatalogueTempDir;

// Big-endian, highest byte first: 300 is 0x12C and gives the bytes 00 00 01 2C. The braces pick
// the character-list constructor, so zero bytes are kept as part of the string.
std::string size_prefix(std::size_t size) {
    return std::string{static_cast<char>((size >> 24) & 0xFF), static_cast<char>((size >> 16) & 0xFF),
                       static_cast<char>((size >> 8) & 0xFF), static_cast<char>(size & 0xFF)};
}

// The prefix counts the packed index alone. The images need no size of their own, since they run
// to the end of the file.
std::string thumbnail_file(const std::string& packed_index, const std::string& packed_images) {
    return size_prefix(packed_index.size()) + packed_index + packed_images;
}

struct LoadResult {
    ThumbnailDatabase database;
    std::vector<std::string> lines;
    std::vector<int> percentages;
};

// Without bytes no file is written, and the path names one that does not exist. The category is
// checked here so that every load through this helper covers it, failed loads included.
LoadResult load_bytes(const std::optional<std::string>& file_bytes) {
    CatalogueTempDir dir;
    const auto path = file_bytes ? dir.write("torvix-thumbs.dat", *file_bytes) : dir.path() / "absent.dat";
    CatalogueFakeProgressDisplay display;
    auto database = load_thumbnail_database(path, display, display.whole_slice());
    EXPECT_EQ(display.category, "Thumbnails");
    return LoadResult{std::move(database), display.lines(), display.percentages};
}

// The sizes add up to the 15 bytes of ABC_IMAGES: "a" is at 0 to 10, "b" is empty at 10, and "c"
// is at 10 to 15.
const std::string ABC_INDEX = R"({"fmt": 2, "idx": {"a": 10, "b": 0, "c": 5}})";
const std::string ABC_IMAGES = "0123456789abcde";

TEST(ThumbnailDatabaseTest, OffsetsFollowTheIndexOrder) {
    const auto result = load_bytes(thumbnail_file(catalogue_xz(ABC_INDEX), catalogue_xz(ABC_IMAGES)));
    // Unpack appears twice because index and images are packed separately: the index has to be
    // unpacked and parsed before the images are unpacked.
    EXPECT_EQ(result.lines, (std::vector<std::string>{"Load thumbnails", "  Read     : T", "  Unpack   : T",
                                                      "  Parse    : T", "  Unpack   : T", "  Assemble : T",
                                                      "Load completed: T"}));
    EXPECT_EQ(result.percentages, (std::vector<int>{10, 12, 13, 99, 100}));
    const ThumbnailDatabase& database = result.database;
    EXPECT_EQ(database.number_of_thumbnails(), 3u);
    EXPECT_EQ(database.try_get_thumbnail_data("a"), std::optional<std::string_view>{"0123456789"});
    // A known key of size 0 gives an empty view, which differs from the nullopt for the unknown
    // key "d" below.
    EXPECT_EQ(database.try_get_thumbnail_data("b"), std::optional<std::string_view>{""});
    EXPECT_EQ(database.try_get_thumbnail_data("c"), std::optional<std::string_view>{"abcde"});
    EXPECT_EQ(database.try_get_thumbnail_data("d"), std::nullopt);
}

TEST(ThumbnailDatabaseTest, LookupsAreCutAtTheEndOfTheBlockAndRepeatedKeysKeepTheirPlace) {
    // The second "a" replaces the size 4 by 2 but stays in first place, so "a" is at 0 to 2, "b"
    // at 2 to 5 and "c" starts at 5. The block has 9 bytes, so the 100 claimed for "c" are cut to
    // 4.
    const std::string index = R"({"fmt": 2, "idx": {"a": 4, "b": 3, "a": 2, "c": 100}})";
    const auto result = load_bytes(thumbnail_file(catalogue_lzma_alone(index), catalogue_lzma_alone("AAbbbCCCC")));
    EXPECT_EQ(result.database.number_of_thumbnails(), 3u);
    EXPECT_EQ(result.database.try_get_thumbnail_data("a"), std::optional<std::string_view>{"AA"});
    EXPECT_EQ(result.database.try_get_thumbnail_data("b"), std::optional<std::string_view>{"bbb"});
    EXPECT_EQ(result.database.try_get_thumbnail_data("c"), std::optional<std::string_view>{"CCCC"});
}

TEST(ThumbnailDatabaseTest, SizesNearTheEndOfTheIntegersGiveNoBytesInsteadOfOverflowing) {
    struct Case {
        std::string index_members;
        std::vector<std::pair<std::string, std::optional<std::string_view>>> lookups;
    };
    // In the first case "d" starts at 2 + 2 * (2^63 - 1) = 2^64. A plain unsigned 64-bit sum would
    // wrap to 0 and hand out the "A" of the first image. In the second case "b" starts 7 below the
    // largest signed value, and adding its size of 100 passes that limit. Starts beyond the block
    // have to give an empty view, while the keys themselves stay known.
    const std::vector<Case> cases{
        {R"("a": 2, "b": 9223372036854775807, "c": 9223372036854775807, "d": 1)",
         {{"a", "AA"}, {"b", "bbbCCCC"}, {"c", ""}, {"d", ""}}},
        {R"("a": 9223372036854775800, "b": 100, "c": 0, "d": 1)",
         {{"a", "AAbbbCCCC"}, {"b", ""}, {"c", ""}, {"d", ""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index_members);
        const std::string index = R"({"fmt": 2, "idx": {)" + c.index_members + "}}";
        const auto result = load_bytes(thumbnail_file(catalogue_xz(index), catalogue_xz("AAbbbCCCC")));
        EXPECT_EQ(result.lines.back(), "Load completed: T");
        for (const auto& [key, bytes] : c.lookups) EXPECT_EQ(result.database.try_get_thumbnail_data(key), bytes) << key;
    }
}

TEST(ThumbnailDatabaseTest, OnlyRegularFilesAreRead) {
    CatalogueTempDir dir;
    const auto fifo = dir.path() / "torvix-thumbs.dat";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Neither path may be read like a file: opening a FIFO for reading blocks until a writer
    // comes, and /dev/zero has no end. A loader without the check would hang here instead of
    // failing.
    for (const std::filesystem::path& path : {fifo, std::filesystem::path{"/dev/zero"}}) {
        CatalogueFakeProgressDisplay display;
        EXPECT_EQ(load_thumbnail_database(path, display, display.whole_slice()).number_of_thumbnails(), 0u);
        EXPECT_EQ(display.lines(), (std::vector<std::string>{"Load thumbnails", "  Read     : T (aborted)",
                                                             "Error: File access error: Not a regular file",
                                                             "Load completed: T"}));
    }
}

TEST(ThumbnailDatabaseTest, EmptyStoreHasNothing) {
    const ThumbnailDatabase empty;
    EXPECT_EQ(empty.number_of_thumbnails(), 0u);
    EXPECT_EQ(empty.try_get_thumbnail_data("a"), std::nullopt);
}

// The order is that of the load, and failure_lines compares the values with > and ==, so a new
// step has to be put in its proper place.
enum class FailedAt { READ, UNPACK_INDEX, PARSE, INDEX_CHECK, UNPACK_IMAGES, ASSEMBLE };

// Steps before the failed one get their plain line, the failed one gets "(aborted)", and later
// ones get none. For UNPACK_INDEX that is Read complete, Unpack aborted, then the error and the
// closing line.
std::vector<std::string> failure_lines(FailedAt step, const std::string& error) {
    std::vector<std::string> lines{"Load thumbnails"};
    const auto step_line = [&](FailedAt at, const std::string& line) {
        if (step > at) lines.push_back(line);
        if (step == at) lines.push_back(line + " (aborted)");
    };
    // INDEX_CHECK has no line of its own. It comes after PARSE, so the Parse line is printed as
    // complete, and no step is marked as aborted before the error.
    step_line(FailedAt::READ, "  Read     : T");
    step_line(FailedAt::UNPACK_INDEX, "  Unpack   : T");
    step_line(FailedAt::PARSE, "  Parse    : T");
    step_line(FailedAt::UNPACK_IMAGES, "  Unpack   : T");
    step_line(FailedAt::ASSEMBLE, "  Assemble : T");
    lines.push_back("Error: " + error);
    lines.push_back("Load completed: T");
    return lines;
}

TEST(ThumbnailDatabaseTest, EveryFailureGivesOneErrorLineAndAnEmptyStore) {
    struct Case {
        std::optional<std::string> file_bytes;
        FailedAt step;
        std::string error;  // ends with ": " when the rest is the system's or library's reason
    };
    // Sound parts, shared by the cases so that the damage lies in the other part or in the size
    // prefix.
    const std::string images = catalogue_xz(ABC_IMAGES);
    const std::string packed_index = catalogue_xz(ABC_INDEX);
    // Sizes are judged when assembling, so a bad one still shows both Unpack lines as complete.
    // 1e400 is too large for a double, yet counts as a float and not as an integer out of range.
    // The 300 brackets pass the limit of 256 levels while parsing, before the value's type
    // matters. In the last case the document takes 21 bytes and a space follows, so the stray 1 is
    // at byte 22, counted from 0.
    const std::vector<Case> cases{
        {std::nullopt, FailedAt::READ, "File access error: "},
        // The first four bytes say five: only five bytes are taken as the packed index.
        {std::string{"\0\0\0\x05", 4} + packed_index + images, FailedAt::UNPACK_INDEX, "Unpack failed: "},
        {size_prefix(packed_index.size() + images.size() + 10) + packed_index + images, FailedAt::UNPACK_INDEX,
         "Unpack failed: "},
        {std::string{"\0\0", 2}, FailedAt::UNPACK_INDEX, "Unpack failed: "},
        {thumbnail_file(ABC_INDEX, images), FailedAt::UNPACK_INDEX, "Unpack failed: "},
        {thumbnail_file(catalogue_xz(R"({"fmt": 2)"), images), FailedAt::PARSE, "JSON decode error: "},
        {thumbnail_file(catalogue_xz("[]"), images), FailedAt::PARSE, "Database root is not a dictionary"},
        {thumbnail_file(catalogue_xz(R"({"idx": {}})"), images), FailedAt::INDEX_CHECK,
         "Database format key 'fmt' missing"},
        {thumbnail_file(catalogue_xz(R"({"fmt": "2", "idx": {}})"), images), FailedAt::INDEX_CHECK,
         "Database format key value 'fmt' is not an integer"},
        {thumbnail_file(catalogue_xz(R"({"fmt": 7, "idx": {}})"), images), FailedAt::INDEX_CHECK,
         "Database has format '7' which is not the expected format '2'"},
        {thumbnail_file(catalogue_xz(R"({"fmt": 2})"), images), FailedAt::INDEX_CHECK,
         "Database index key 'idx' missing"},
        {thumbnail_file(catalogue_xz(R"({"fmt": 2, "idx": [1]})"), images), FailedAt::INDEX_CHECK,
         "Database index key value 'idx' is not a dictionary"},
        {thumbnail_file(packed_index, images.substr(0, images.size() - 5)), FailedAt::UNPACK_IMAGES,
         "Unpack failed: "},
        {thumbnail_file(packed_index, ""), FailedAt::UNPACK_IMAGES, "Unpack failed: "},
        {thumbnail_file(testing::xz_with_dictionary_byte(ABC_INDEX, 40), images), FailedAt::UNPACK_INDEX,
         "Unpack failed: Memory usage limit exceeded"},
        {thumbnail_file(packed_index, testing::xz_zero_streams(65)), FailedAt::UNPACK_IMAGES,
         "Unpack failed: Unpacked data exceeds the limit of 67,108,864 bytes"},
        {thumbnail_file(catalogue_xz(R"({"fmt": 2, "idx": {"a": 1, "b": "2"}})"), images), FailedAt::ASSEMBLE,
         "Database thumbnail value type 'str' is not an integer"},
        {thumbnail_file(catalogue_xz(R"({"fmt": 2, "idx": {"a": 1.5}})"), images), FailedAt::ASSEMBLE,
         "Database thumbnail value type 'float' is not an integer"},
        {thumbnail_file(catalogue_xz(R"({"fmt": 2, "idx": {"a": 1e400}})"), images), FailedAt::ASSEMBLE,
         "Database thumbnail value type 'float' is not an integer"},
        // Negative sizes and sizes beyond 64 bits would put every later image in the wrong place.
        {thumbnail_file(catalogue_xz(R"({"fmt": 2, "idx": {"a": 1, "b": -1, "c": 2}})"), images), FailedAt::ASSEMBLE,
         "Database thumbnail value '-1' for key 'b' is out of range"},
        {thumbnail_file(catalogue_xz(R"({"fmt": 2, "idx": {"a": -9223372036854775808}})"), images),
         FailedAt::ASSEMBLE, "Database thumbnail value '-9223372036854775808' for key 'a' is out of range"},
        {thumbnail_file(catalogue_xz(R"({"fmt": 2, "idx": {"a": 1, "b": 100000000000000000000000000000}})"), images),
         FailedAt::ASSEMBLE, "Database thumbnail value '100000000000000000000000000000' for key 'b' is out of range"},
        {thumbnail_file(catalogue_xz(R"({"fmt": 2, "idx": {"a": -100000000000000000000000000000}})"), images),
         FailedAt::ASSEMBLE, "Database thumbnail value '-100000000000000000000000000000' for key 'a' is out of range"},
        {thumbnail_file(
             catalogue_xz(R"({"fmt": 2, "idx": {"a": )" + std::string(300, '[') + std::string(300, ']') + "}}"),
             images),
         FailedAt::PARSE, "JSON decode error: Nesting deeper than 256 levels"},
        {thumbnail_file(catalogue_xz(R"({"fmt": 2, "idx": {}} 1)"), images), FailedAt::PARSE,
         "JSON decode error: Extra data after the document at byte 22"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        const auto result = load_bytes(c.file_bytes);
        EXPECT_EQ(result.database.number_of_thumbnails(), 0u);
        // Some cases have a valid "a" before the bad entry, such as "a": 1 with "b": "2". Not even
        // that entry may survive a failed load.
        EXPECT_EQ(result.database.try_get_thumbnail_data("a"), std::nullopt);
        auto lines = result.lines;
        const std::string expected_error_line = "Error: " + c.error;
        for (auto& line : lines) {
            // The reason after the colon comes from the system or a library and may differ between
            // machines, so the line is cut back to its fixed start. Errors without a trailing ": "
            // are compared in full.
            if (c.error.ends_with(": ") && line.starts_with(expected_error_line)) line = expected_error_line;
        }
        EXPECT_EQ(lines, failure_lines(c.step, c.error));
    }
}

}  // namespace
}  // namespace torvix
