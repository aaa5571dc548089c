/*
 * Checks that teases written to a snapshot file come back unchanged, and that damage or unsuitable
 * access rights make the reader refuse the file. Most tests write a snapshot into a temporary
 * folder, open a reader on it and compare teases through their text descriptions. One test works
 * below the file level, on the bytes of a single encoded record. Opening a reader and reading the
 * teases are separate steps, and either may report an error.
 */
#include "client/database/catalogue_snapshot_file.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>

#include "client/database/catalogue_test_support.hpp"
#include "client/database/tease_description.hpp"

namespace torvix {
namespace {

using testing::CatalogueTempDir;
using testing::describe_tease;
using namespace std::chrono;

// Teases with the values a record form gets wrong most easily.
std::vector<Tease> awkward_teases() {
    const auto known = std::make_shared<const Author>(7, "Ünïcode \xF0\x9F\x98\x80", false);
    // An author with an empty name and the gone flag set, to be kept apart from the known one.
    const auto gone = std::make_shared<const Author>(0, "", true);
    std::vector<Tease> teases;
    // One set of fields is changed step by step and copied into each tease, so later teases
    // inherit what is not set again. The third and fourth still have the long pages and the
    // deleted flag of the second.
    TeaseFields fields;
    fields.tease_id = 1;
    fields.author = known;
    teases.emplace_back(fields);  // everything empty or zero

    fields.tease_id = std::numeric_limits<std::int64_t>::max();
    fields.author = gone;
    fields.tease_type = TeaseType::EOS;
    // The length is given because the text holds a zero byte: 3 + 1 + 6 = 10. Without it the
    // string would end after "nul".
    fields.title = std::string("nul\0inside", 10);
    // The byte C3 opens a two-byte sequence that 28 does not continue, and FF occurs nowhere in
    // UTF-8. Such text must be stored as it is, not repaired or refused.
    fields.summary = "invalid \xC3\x28 UTF-8 \xFF";
    fields.thumbnail = "https://example.org/t.jpg";
    fields.list_of_tags = {"totm", "", "tag with spaces"};
    // This is the smallest year that std::chrono::year can hold.
    fields.date = year_month_day{year{-32767}, month{1}, day{1}};
    // A NaN is not equal to itself, so a plain comparison of ratings could not check this one.
    fields.rating = std::nan("0x5a5a");
    fields.list_of_pages = {{"start", std::string(300000, 'a') + "ß"}, {"", ""}, {"end", "K-sign \xE2\x84\xAA"}};
    // Negative counts make sure that the sign survives, down to the smallest 64-bit value.
    fields.count_of_images = -1;
    fields.count_of_unique_images = std::numeric_limits<std::int64_t>::min();
    fields.count_of_audio = 3;
    fields.count_of_unique_audio = 2;
    fields.word_count = 123456789012;
    fields.is_deleted = true;
    teases.emplace_back(fields);

    fields.tease_id = 3;
    fields.author = known;
    fields.tease_type = TeaseType::NYX;
    // Negative zero compares equal to zero, so only its sign shows whether it was kept.
    fields.rating = -0.0;
    fields.date = year_month_day{year{2024}, month{2}, day{29}};
    fields.list_of_tags = {"totm-nominee"};
    teases.emplace_back(fields);
    fields.tease_id = 4;
    fields.tease_type = TeaseType::AUDIO;
    // Sixteen digits: stored as a float, or as text of fifteen digits, this would come back as 5.
    fields.rating = 4.999999999999999;
    teases.emplace_back(fields);
    return teases;
}

// A fixed identity to store and compare. The tests in this file create nothing at that path.
const FileIdentity SOURCE{"/data/torvix-teases.dat", FileStamp{119153280, 1734265745123456789}, 0x0123456789abcdef};

TEST(CatalogueSnapshotFileTest, ReadsBackEveryFieldAndWhatItWasMadeFrom) {
    CatalogueTempDir directory;
    const std::vector<Tease> teases = awkward_teases();
    const CatalogueSnapshotContent content{SOURCE, {{LoggedLine::Level::ERROR, "a line"}}};
    const auto path = directory.path() / "snapshot";
    write_catalogue_snapshot(path, content, teases);

    CatalogueSnapshotReader reader(path);
    EXPECT_EQ(reader.content().source, SOURCE);
    EXPECT_EQ(reader.content().list_of_lines, content.list_of_lines);
    std::vector<int> percentages;
    const std::vector<Tease> read = reader.read_teases([&](int percentage) { percentages.push_back(percentage); });
    ASSERT_EQ(read.size(), teases.size());
    // The descriptions are compared in place of the teases, and they name the differing values
    // when a check fails.
    for (std::size_t i = 0; i < teases.size(); ++i) EXPECT_EQ(describe_tease(read[i]), describe_tease(teases[i]));
    EXPECT_EQ(read[0].title(), "");
    // Compares addresses, not values. The first and third tease were given the same author object
    // and must share one again after reading, while the second has another.
    EXPECT_EQ(&read[0].author(), &read[2].author());
    EXPECT_NE(&read[0].author(), &read[1].author());
    // No status is set in the fields; it follows from the tag "totm" of the second tease.
    EXPECT_EQ(read[1].totm_status(), TotmStatus::WINNER);
    EXPECT_FALSE(percentages.empty());
    EXPECT_EQ(percentages.back(), 100);
}

// Enough text for several blocks, so that both reading threads get some.
std::vector<Tease> teases_of_many_blocks() {
    const auto author = std::make_shared<const Author>(2, "Many", false);
    std::vector<Tease> teases;
    for (int i = 0; i < 40; ++i) {
        TeaseFields fields;
        fields.tease_id = i;
        fields.author = author;
        fields.title = "tease " + std::to_string(i);
        // Length and letter differ from tease to tease, so a mix-up shows. Teases 0 and 26 both
        // use "a" but have 150000 and 150026 characters. Together the texts come to about 6
        // million characters.
        const std::string text(150000 + static_cast<std::size_t>(i), static_cast<char>('a' + i % 26));
        fields.list_of_pages = {{"start", text}, {std::to_string(i), "short"}};
        teases.emplace_back(std::move(fields));
    }
    return teases;
}

TEST(CatalogueSnapshotFileTest, ManyBlocksReadBackInOrder) {
    CatalogueTempDir directory;
    const std::vector<Tease> teases = teases_of_many_blocks();
    write_catalogue_snapshot(directory.path() / "snapshot", CatalogueSnapshotContent{SOURCE, {}}, teases);
    CatalogueSnapshotReader reader(directory.path() / "snapshot");
    std::vector<int> percentages;
    const std::vector<Tease> read = reader.read_teases([&](int percentage) { percentages.push_back(percentage); });
    ASSERT_EQ(read.size(), teases.size());
    for (std::size_t i = 0; i < teases.size(); ++i) EXPECT_EQ(describe_tease(read[i]), describe_tease(teases[i]));
    // Progress must not go backwards, even with two threads working on the blocks. Equal values in
    // a row are allowed.
    EXPECT_TRUE(std::is_sorted(percentages.begin(), percentages.end()));
    ASSERT_FALSE(percentages.empty());
    EXPECT_EQ(percentages.back(), 100);
}

TEST(CatalogueSnapshotFileTest, ADamagedBlockAnywhereFailsTheRead) {
    CatalogueTempDir directory;
    const auto path = directory.path() / "snapshot";
    write_catalogue_snapshot(path, CatalogueSnapshotContent{SOURCE, {}}, teases_of_many_blocks());
    const auto size = std::filesystem::file_size(path);
    // Each block is far smaller than the file, so these offsets land in different blocks.
    for (const std::uintmax_t offset : {std::uintmax_t{100}, size / 3, size / 2, size * 3 / 4}) {
        SCOPED_TRACE(offset);
        // Opening for both reading and writing keeps the contents; output alone would empty the
        // file.
        std::fstream stream(path, std::ios::in | std::ios::out | std::ios::binary);
        stream.seekg(static_cast<std::streamoff>(offset));
        const char byte = static_cast<char>(stream.get());
        // Reading moved the position on by one, and a file stream needs a seek between reading and
        // writing.
        stream.seekp(static_cast<std::streamoff>(offset));
        // Flipping one bit gives a different byte whatever its value was, and the file keeps its
        // size.
        stream.put(static_cast<char>(byte ^ 0x01));
        stream.close();
        // Opening stands outside the expectation: the damage has to be found while the teases are
        // read, not before.
        CatalogueSnapshotReader reader(path);
        EXPECT_THROW((void)reader.read_teases([](int) {}), CatalogueSnapshotError);
        // Puts the old byte back, so that each round tests exactly one damaged place.
        stream.open(path, std::ios::in | std::ios::out | std::ios::binary);
        stream.seekp(static_cast<std::streamoff>(offset));
        stream.put(byte);
    }
}

TEST(TeaseRecordCodecTest, PageSizesThatDisagreeWithTheTextAreDamage) {
    TeaseFields fields;
    fields.tease_id = 9;
    fields.author = std::make_shared<const Author>(1, "A", false);
    fields.list_of_pages = {{"ref", "text"}, {"", "more"}};
    const Tease tease(std::move(fields));
    TeaseRecordEncoder encoder;
    std::string record;
    SnapshotByteSink record_sink(record);
    // The encoder learns of the author only through this tease, so the authors are encoded after
    // it. The decoder takes them the other way round, authors first.
    encoder.encode(tease, record_sink);
    std::string authors;
    SnapshotByteSink author_sink(authors);
    encoder.encode_authors(author_sink);

    // The sizes follow the page count (2): 3 and 4 for the first page, 0 and 4 for the second.
    std::string sizes_of_pages;
    SnapshotByteSink sizes(sizes_of_pages);
    // Builds the bytes the record should contain, 8 for the count and 16 for the four sizes, and
    // finds their place by searching. The test then needs no knowledge of the fields before them.
    sizes.put<std::uint64_t>(2);
    for (const std::uint32_t part : {3U, 4U, 0U, 4U}) sizes.put<std::uint32_t>(part);
    const std::size_t at = record.find(sizes_of_pages);
    ASSERT_NE(at, std::string::npos);
    // Skips the count and the first reference size, 8 + 4 = 12 bytes, to reach the text size 4 of
    // the first page.
    const std::size_t text_size_of_first_page = at + sizeof(std::uint64_t) + sizeof(std::uint32_t);

    TeaseRecordDecoder decoder;
    SnapshotByteSource author_source(authors);
    decoder.decode_authors(author_source);
    // The true sizes add up to 3 + 4 + 0 + 4 = 11. A 5 is off by only one byte, and UINT32_MAX
    // would make a 32-bit sum wrap round to 6.
    for (const std::uint32_t wrong : {0U, 3U, 5U, 1000U, UINT32_MAX}) {
        SCOPED_TRACE(wrong);
        std::string spoiled = record;
        std::memcpy(spoiled.data() + text_size_of_first_page, &wrong, sizeof wrong);
        SnapshotByteSource source(spoiled);
        EXPECT_THROW((void)decoder.decode(source), CatalogueSnapshotError);
    }
    // The untouched record must still decode with the same decoder, so the failures above came
    // from the sizes and left the decoder usable.
    SnapshotByteSource source(record);
    EXPECT_EQ(decoder.decode(source).list_of_pages()[1].text(), "more");
}

TEST(CatalogueSnapshotFileTest, AnEmptyCatalogueIsASnapshotToo) {
    CatalogueTempDir directory;
    write_catalogue_snapshot(directory.path() / "snapshot", CatalogueSnapshotContent{SOURCE, {}}, {});
    CatalogueSnapshotReader reader(directory.path() / "snapshot");
    EXPECT_TRUE(reader.read_teases([](int) {}).empty());
}

TEST(CatalogueSnapshotFileTest, IsPrivateToTheUserAndLeavesNoTemporaryFile) {
    CatalogueTempDir directory;
    // Neither folder exists yet, so the writer has to create both, and both must be closed to
    // other users.
    const auto folder = directory.path() / "new" / "torvix";
    write_catalogue_snapshot(folder / "snapshot", CatalogueSnapshotContent{SOURCE, {}}, awkward_teases());
    for (const auto& [path, mode] : std::vector<std::pair<std::filesystem::path, mode_t>>{
             {directory.path() / "new", 0700}, {folder, 0700}, {folder / "snapshot", 0600}}) {
        struct stat status {};
        ASSERT_EQ(::stat(path.c_str(), &status), 0) << path;
        // The mask drops the file type bits and leaves the permissions.
        EXPECT_EQ(status.st_mode & 0777, mode) << path;
    }
    // The snapshot must be the only entry once the write has returned.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
}

// A cache folder may be shared: only a snapshot of the reading user that no one else may write
// is read. The owner is checked against the user given, as no test can give a file away.
TEST(CatalogueSnapshotFileTest, OnlySnapshotsOfTheUserThatOnlyTheUserMayWriteAreRead) {
    CatalogueTempDir directory;
    const auto path = directory.path() / "snapshot";
    write_catalogue_snapshot(path, CatalogueSnapshotContent{SOURCE, {}}, awkward_teases());
    const auto user = static_cast<std::uint32_t>(::geteuid());
    struct Case {
        mode_t mode;
        std::uint32_t reading_user;
        std::string refusal;  // empty: read
    };
    // Reading by others is allowed, as in 0644, and the owner needs no write permission, as in
    // 0400. Write permission for the group (0020) or for others (0002) is enough for a refusal.
    const std::vector<Case> cases{
        {0600, user, ""},
        {0644, user, ""},
        {0400, user, ""},
        {0600, user + 1, "owned by another user"},
        {0620, user, "writable by other users"},
        {0602, user, "writable by other users"},
        {0666, user, "writable by other users"},
    };
    for (const Case& c : cases) {
        // The mode appears in decimal here, so 0600 shows as 384.
        SCOPED_TRACE(std::to_string(c.mode) + " read by " + std::to_string(c.reading_user));
        ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
        // Either way out is checked: a read that succeeds needs an empty refusal, and an error
        // needs the exact text. An expected refusal that does not come fails at the comparison
        // with "".
        try {
            CatalogueSnapshotReader reader(path, c.reading_user);
            EXPECT_EQ(reader.read_teases([](int) {}).size(), awkward_teases().size());
            EXPECT_EQ(c.refusal, "");
        } catch (const CatalogueSnapshotError& error) {
            EXPECT_EQ(error.what(), c.refusal);
        }
    }
}

}  // namespace
}  // namespace torvix
