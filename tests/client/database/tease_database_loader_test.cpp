/*
 * Runs load_teases_from_database_file on files made for each case and checks teases, log lines and
 * progress percentages together. Most tests send a JSON text through load_json(), which compresses
 * it, and load_bytes(), which writes it to a fresh directory, loads it and collects the outcome in
 * a LoadResult. Successful loads must give exactly the lines of SUCCESS_LINES. For failures the
 * table in the last test names the step at which the load must stop, and failure_lines() and
 * percentages_before() work out from that step what must have been shown until then.
 */
#include "client/database/tease_database_loader.hpp"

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

// The whole log of a load without trouble, with "T" for each duration. Tests compare it for
// equality, so an additional warning or error line makes them fail.
const std::vector<std::string> SUCCESS_LINES{
    "Load database", "  Read     : T", "  Unpack   : T", "  Parse    : T", "  Assemble : T", "Load completed: T",
};

// Holds what is checked after the display and the directory of the load are gone.
struct LoadResult {
    std::vector<Tease> teases;
    std::vector<std::string> lines;
    std::vector<int> percentages;
};

// No value stands for a file that does not exist, whereas an empty string gives a file of zero
// bytes; the two must fail at different steps. The directory is removed on return, so the teases a
// test looks at have to manage without the file.
LoadResult load_bytes(const std::optional<std::string>& file_bytes) {
    CatalogueTempDir dir;
    const auto path = file_bytes ? dir.write("torvix-teases.dat", *file_bytes) : dir.path() / "absent.dat";
    CatalogueFakeProgressDisplay display;
    auto teases = load_teases_from_database_file(path, display, display.whole_slice());
    // Checked for every load that comes through here, including those that fail.
    EXPECT_EQ(display.category, "Database");
    return LoadResult{std::move(teases), display.lines(), display.percentages};
}

// Uses the default block size; tests that need another container call load_bytes() with their own
// bytes.
LoadResult load_json(std::string_view json) { return load_bytes(catalogue_xz(json)); }

// Wraps both texts, unchanged, in a root object of the accepted format 7. They are not checked, so
// a test can put faulty ids or values in them and still have a root that passes the format check.
std::string database(std::string_view authors, std::string_view teases) {
    return R"({"fmt": 7, "ats": )" + std::string{authors} + R"(, "tss": )" + std::string{teases} + "}";
}

// Keeps the order of the list, so that one comparison covers the number of teases, their ids and
// their places.
std::vector<std::int64_t> ids_of(const std::vector<Tease>& teases) {
    std::vector<std::int64_t> ids;
    for (const auto& tease : teases) ids.push_back(tease.tease_id());
    return ids;
}

// The ids 30, 4 and 17 follow neither their numeric order nor that of the dates, so any sorting by
// the loader would show. The second tease has no "aid" and must get an author of unknown status.
TEST(TeaseDatabaseLoaderTest, LoadsTeasesInFileOrderWithSharedAuthors) {
    const auto result = load_json(database(
        R"({"0": {}, "5": {"anm": "Five"}})",
        R"({"30": {"aid": 5, "typ": 0, "dat": "2012-01-01", "ttl": "c"},
            "4": {"typ": 1, "dat": "2009-06-30", "ttl": "a"},
            "17": {"aid": 5, "typ": 3, "dat": "2023-12-31", "ttl": "b"}})"));
    EXPECT_EQ(result.lines, SUCCESS_LINES);
    EXPECT_EQ(ids_of(result.teases), (std::vector<std::int64_t>{30, 4, 17}));
    // One value after each of the four logged steps; a repeated or missing report would fail as
    // well.
    EXPECT_EQ(result.percentages, (std::vector<int>{7, 45, 78, 100}));
    // The addresses are compared, so both teases must refer to one author object and not to equal
    // copies.
    EXPECT_EQ(&result.teases[0].author(), &result.teases[2].author());
    EXPECT_EQ(result.teases[1].author().status(), AuthorStatus::UNKNOWN);
    using std::chrono::day, std::chrono::month, std::chrono::year, std::chrono::year_month_day;
    // The oldest date stands in the second tease and the newest in the third, so neither function
    // can pass by taking the first entry.
    EXPECT_EQ(try_get_oldest_tease_date(result.teases), year_month_day(year{2009}, month{6}, day{30}));
    EXPECT_EQ(try_get_newest_tease_date(result.teases), year_month_day(year{2023}, month{12}, day{31}));
}

// Ids are compared as numbers, not as text: " 3" and "+3" are both author 3, and "07" is tease 7
// again. The later entry wins, but the tease keeps the place of the one it replaces, so the new 7
// still stands before 8.
TEST(TeaseDatabaseLoaderTest, RepeatedIdsReplaceTheEarlierTeaseInItsPlace) {
    const auto result = load_json(database(
        R"({"0": {}, " 3": {"anm": "first"}, "+3": {"anm": "second"}})",
        R"({"7": {"typ": 0, "dat": "2012-01-01", "ttl": "old"},
            "8": {"typ": 0, "dat": "2012-01-01", "ttl": "middle"},
            "07": {"aid": 3, "typ": 0, "dat": "2012-01-01", "ttl": "new"}})"));
    // Fatal on a mismatch, because the checks below index into the list.
    ASSERT_EQ(ids_of(result.teases), (std::vector<std::int64_t>{7, 8}));
    EXPECT_EQ(result.teases[0].title(), "new");
    EXPECT_EQ(result.teases[0].author().name(), "second");
    EXPECT_EQ(result.teases[1].title(), "middle");
}

// The long page makes the document a little over 300000 bytes, so blocks of 65536 bytes give five
// of them. The concatenated form is cut after 100 bytes, where the document is still open, so the
// streams must be joined before parsing.
TEST(TeaseDatabaseLoaderTest, AcceptsEveryCompressedForm) {
    const std::string json = database(R"({"0": {}})", R"({"1": {"typ": 0, "dat": "2012-01-01",
        "pgs": [{"ref": "p", "txt": ")" + std::string(300000, 'x') + R"("}]}})");
    struct Case {
        std::string name;
        std::string bytes;
    };
    const std::vector<Case> cases{
        {"single-block xz", catalogue_xz(json)},
        {"multi-block xz", catalogue_xz(json, 65536)},
        {"concatenated xz", catalogue_xz(json.substr(0, 100)) + catalogue_xz(json.substr(100))},
        {"LZMA-alone", catalogue_lzma_alone(json)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = load_bytes(c.bytes);
        EXPECT_EQ(result.lines, SUCCESS_LINES);
        // Guards the access to the first tease below.
        ASSERT_EQ(result.teases.size(), 1u);
        // The length alone is enough to notice text lost or doubled where blocks or streams meet.
        EXPECT_EQ(result.teases[0].list_of_pages().at(0).text().size(), 300000u);
    }
}

TEST(TeaseDatabaseLoaderTest, LargeFilesKeepEveryPageIntactWhileTheirTextIsGivenBack) {
    // Over 32 MB of text, so that memory behind the teases already built is given back.
    constexpr int TEASE_COUNT = 40;
    // Builds a text of about 1 MiB that can be told from the others. The fill letter repeats after
    // 26 pages, so pages 1 and 27 both use 'b' and differ only in the number at the front. The
    // backslash and the n are a JSON escape, so each page has to be decoded and cannot simply be
    // taken over.
    const auto page_text = [](int index) {
        std::string text(1 << 20, static_cast<char>('a' + index % 26));
        text.replace(0, 12, "page " + std::to_string(index) + " \\n");
        return text;
    };
    // Written by hand as one object with the ids 1 to 40 in ascending order. At about 40 MiB in
    // all, the document stays below the 64 MiB limit that the failure table expects for unpacked
    // data.
    std::string teases = "{";
    for (int i = 1; i <= TEASE_COUNT; ++i) {
        if (i > 1) teases += ", ";
        teases += "\"" + std::to_string(i) + R"(": {"typ": 0, "dat": "2012-01-01", "pgs": [{"ref": "p", "txt": ")" +
                  page_text(i) + "\"}]}";
    }
    teases += "}";
    const auto result = load_json(database(R"({"0": {}})", teases));
    // Fatal, since the loop below reads all 40 entries.
    ASSERT_EQ(result.teases.size(), static_cast<std::size_t>(TEASE_COUNT));
    for (int i = 1; i <= TEASE_COUNT; ++i) {
        std::string expected = page_text(i);
        // Does what decoding must have done: the two characters of the escape become one line
        // break, which makes the expected text one byte shorter than the one written.
        expected.replace(expected.find("\\n"), 2, "\n");
        // Ids start at 1 and the list at 0. The whole text is compared, so a single byte
        // overwritten anywhere in a page is noticed.
        EXPECT_EQ(result.teases[static_cast<std::size_t>(i - 1)].list_of_pages().at(0).text(), expected) << i;
    }
}

// A catalogue without teases is a success and not an error, so an empty list alone does not tell a
// caller that loading failed. Both date functions must then return no value.
TEST(TeaseDatabaseLoaderTest, EmptyTeasesObjectLoadsNoTeasesWithoutError) {
    const auto result = load_json(database("{}", "{}"));
    EXPECT_TRUE(result.teases.empty());
    EXPECT_EQ(result.lines, SUCCESS_LINES);
    EXPECT_FALSE(try_get_oldest_tease_date(result.teases).has_value());
    EXPECT_FALSE(try_get_newest_tease_date(result.teases).has_value());
}

TEST(TeaseDatabaseLoaderTest, NumbersBeyondTheRecordsAndDeepNestingElsewhereAreValidJson) {
    // 255 arrays in a root member: the deepest nesting read. Numbers in keys no record reads
    // do not matter.
    const auto result = load_json(R"({"fmt": 7, "ats": {"0": {"zz": 1e400}}, "x": )" + std::string(255, '[') +
                                  std::string(255, ']') + R"(, "tss": {"3": {"typ": 0, "dat": "2012-01-01",
                                  "big": 100000000000000000000000000000, "small": -1e400, "rvl": 1e-400}}})");
    EXPECT_EQ(result.lines, SUCCESS_LINES);
    ASSERT_EQ(ids_of(result.teases), (std::vector<std::int64_t>{3}));
    // The value 1e-400 is too small for a double and becomes 0, which is within the range of a
    // rating. A rating too large for a double is an error instead, as the failure table shows for
    // -1e400.
    EXPECT_EQ(result.teases[0].rating(), 0.0);
}

// Both paths exist and could be opened, so the refusal must come from the kind of file. The test
// can only finish if the loader finds that out before it reads to the end.
TEST(TeaseDatabaseLoaderTest, OnlyRegularFilesAreRead) {
    CatalogueTempDir dir;
    const auto fifo = dir.path() / "torvix-teases.dat";
    // If the FIFO could not be made, the path would be absent and the load would fail for another
    // reason.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // A FIFO without a writer would block forever, /dev/zero would fill the memory.
    for (const std::filesystem::path& path : {fifo, std::filesystem::path{"/dev/zero"}}) {
        // A fresh display for each path keeps the first log out of the second comparison.
        CatalogueFakeProgressDisplay display;
        EXPECT_TRUE(load_teases_from_database_file(path, display, display.whole_slice()).empty());
        EXPECT_EQ(display.lines(), (std::vector<std::string>{"Load database", "  Read     : T (aborted)",
                                                             "Error: File access error: Not a regular file",
                                                             "Load completed: T"}));
    }
}

// Where a failure shows in the log: the inner line that is aborted (if any) comes before the error.
enum class FailedAt { READ, UNPACK, PARSE, FORMAT_CHECK, FETCH, ASSEMBLE };

// Works out the log of a load that stops at the given step. The comparisons rely on the order in
// which FailedAt lists the steps, which must be the order in which the loader takes them.
std::vector<std::string> failure_lines(FailedAt step, const std::string& error) {
    std::vector<std::string> lines{"Load database"};
    // A step passed before the failure gets its plain line, the failing one is marked as aborted,
    // and later ones get none. The format check and the fetch have no line of their own: for FETCH
    // the log shows Read, Unpack and Parse as done and then the error at once.
    const auto step_line = [&](FailedAt at, const std::string& line) {
        if (step > at) lines.push_back(line);
        if (step == at) lines.push_back(line + " (aborted)");
    };
    step_line(FailedAt::READ, "  Read     : T");
    step_line(FailedAt::UNPACK, "  Unpack   : T");
    step_line(FailedAt::PARSE, "  Parse    : T");
    step_line(FailedAt::ASSEMBLE, "  Assemble : T");
    lines.push_back("Error: " + error);
    // The closing line is expected after a failure too.
    lines.push_back("Load completed: T");
    return lines;
}

// The percentages reported before the failing step. A failed format check still stands at 45
// although the Parse line is complete by then, because 78 is reported only after the format has
// been accepted.
std::vector<int> percentages_before(FailedAt step) {
    switch (step) {
        case FailedAt::READ: return {};
        case FailedAt::UNPACK: return {7};
        case FailedAt::PARSE:
        case FailedAt::FORMAT_CHECK: return {7, 45};
        case FailedAt::FETCH:
        case FailedAt::ASSEMBLE: return {7, 45, 78};
    }
    // Reached only for a value outside the enumeration; every listed step returns above.
    return {};
}

// Each row breaks one input and names the step that must notice it. Rows with several faults fix
// the order of the checks: with "ats" null and "tss" a number, only the authors are reported. They
// also fix how odd values count: null is treated as a missing key, and of two "fmt" keys the later
// one decides.
TEST(TeaseDatabaseLoaderTest, EveryFailureGivesOneErrorLineAndNoTeases) {
    struct Case {
        std::optional<std::string> file_bytes;  // nothing: the file does not exist
        FailedAt step;
        std::string error;  // ends with ": " when the rest is the system's or library's reason
    };
    // A tease without faults, placed under bad ids so that only the id can cause the error.
    const std::string good_tease = R"({"typ": 0, "dat": "2012-01-01"})";
    // Numbers worked out by hand must follow any change to their input. The 65 streams of 1 MiB
    // unpack to 68,157,440 bytes, just above the limit of 67,108,864. Byte positions count from 0:
    // the plain document is 32 bytes long, so a brace directly after it stands at byte 32, and
    // text after one more space at byte 33. For "text" in quotes, 6 bytes and a space put the 5 at
    // byte 7.
    const std::vector<Case> cases{
        {std::nullopt, FailedAt::READ, "File access error: "},
        {database("{}", "{}"), FailedAt::UNPACK, "Unpack failed: "},
        {catalogue_xz(database("{}", "{}")).substr(0, 30), FailedAt::UNPACK, "Unpack failed: "},
        {std::string{}, FailedAt::UNPACK, "Unpack failed: "},
        // Files that ask for more memory, or unpack to more, than any real catalogue.
        {testing::xz_with_dictionary_byte(database("{}", "{}"), 40), FailedAt::UNPACK,
         "Unpack failed: Memory usage limit exceeded"},
        {testing::lzma_alone_header(UINT32_MAX, 16), FailedAt::UNPACK, "Unpack failed: Memory usage limit exceeded"},
        {testing::xz_zero_streams(65), FailedAt::UNPACK,
         "Unpack failed: Unpacked data exceeds the limit of 67,108,864 bytes"},
        {catalogue_xz(R"({"fmt": 7, "ats": {})"), FailedAt::PARSE, "JSON decode error: "},
        {catalogue_xz(R"({"fmt": 7, "ats": {}, "tss": {}} x)"), FailedAt::PARSE, "JSON decode error: "},
        {catalogue_xz(R"({"fmt": 7, "ats": {}, "tss": {"1": {"typ": 0, "dat": "2012-01-01", "ttl": "\q"}}})"),
         FailedAt::PARSE, "JSON decode error: "},
        // Invalid JSON is found before any tease is decoded, even one that would fail.
        {catalogue_xz(R"({"fmt": 7, "ats": {}, "tss": {"1": {"aid": 12}}, "x": [1,]})"), FailedAt::PARSE,
         "JSON decode error: "},
        // Every fault of the JSON text is named in the decode error's form.
        {catalogue_xz(R"({"fmt": 7, "ats": {}, "tss": {}, "x": n0})"), FailedAt::PARSE,
         "JSON decode error: Invalid literal 'n0'"},
        {catalogue_xz(R"({"fmt": 7, "ats": {}, "tss": {}, "x": [tru]})"), FailedAt::PARSE,
         "JSON decode error: Invalid literal 'tru'"},
        {catalogue_xz(R"({"fmt": 7, "ats": {}, "tss": {}, "x": -})"), FailedAt::PARSE,
         "JSON decode error: Invalid number '-'"},
        {catalogue_xz(R"({"fmt": 7, "ats": {}, "tss": {}, "x": 01})"), FailedAt::PARSE,
         "JSON decode error: Invalid number '01'"},
        {catalogue_xz(R"({"fmt": 7, "ats": {}, "tss": {}} xyz)"), FailedAt::PARSE,
         "JSON decode error: Extra data after the document at byte 33"},
        {catalogue_xz(R"({"fmt": 7, "ats": {}, "tss": {}}})"), FailedAt::PARSE,
         "JSON decode error: Extra data after the document at byte 32"},
        {catalogue_xz(R"("text" 5)"), FailedAt::PARSE, "JSON decode error: Extra data after the document at byte 7"},
        // Every walk of the document recurses per level.
        {catalogue_xz(R"({"fmt": 7, "ats": {}, "tss": {}, "x": )" + std::string(256, '[') +
                      std::string(256, ']') + "}"),
         FailedAt::PARSE, "JSON decode error: Nesting deeper than 256 levels"},
        {catalogue_xz(R"({"x": )" + std::string(100000, '[') + std::string(100000, ']') + "}"), FailedAt::PARSE,
         "JSON decode error: Nesting deeper than 256 levels"},
        {catalogue_xz(std::string(100000, '[') + std::string(100000, ']')), FailedAt::PARSE,
         "JSON decode error: Nesting deeper than 256 levels"},
        {catalogue_xz(R"([{"fmt": 7}])"), FailedAt::PARSE, "Database root is not a dictionary"},
        {catalogue_xz(R"("text")"), FailedAt::PARSE, "Database root is not a dictionary"},
        {catalogue_xz(R"({"ats": {}, "tss": {}})"), FailedAt::FORMAT_CHECK, "Database format key 'fmt' missing"},
        {catalogue_xz(R"({"fmt": null, "ats": {}, "tss": {}})"), FailedAt::FORMAT_CHECK,
         "Database format key 'fmt' missing"},
        {catalogue_xz(R"({"fmt": "7", "ats": {}, "tss": {}})"), FailedAt::FORMAT_CHECK,
         "Database format key value 'fmt' is not an integer"},
        {catalogue_xz(R"({"fmt": 7.0, "ats": {}, "tss": {}})"), FailedAt::FORMAT_CHECK,
         "Database format key value 'fmt' is not an integer"},
        {catalogue_xz(R"({"fmt": 6, "ats": {}, "tss": {}})"), FailedAt::FORMAT_CHECK,
         "Database has format '6' which is not the expected format '7'"},
        {catalogue_xz(R"({"fmt": 100000000000000000000000000000, "ats": {}, "tss": {}})"), FailedAt::FORMAT_CHECK,
         "Database has format '100000000000000000000000000000' which is not the expected format '7'"},
        {catalogue_xz(R"({"fmt": 1e400, "ats": {}, "tss": {}})"), FailedAt::FORMAT_CHECK,
         "Database format key value 'fmt' is not an integer"},
        {catalogue_xz(R"({"fmt": 7, "fmt": 8, "ats": {}, "tss": {}})"), FailedAt::FORMAT_CHECK,
         "Database has format '8' which is not the expected format '7'"},
        {catalogue_xz(R"({"fmt": 7, "tss": {}})"), FailedAt::FETCH, "Database authors key 'ats' missing"},
        {catalogue_xz(R"({"fmt": 7, "ats": null, "tss": 1})"), FailedAt::FETCH, "Database authors key 'ats' missing"},
        {catalogue_xz(R"({"fmt": 7, "ats": [], "tss": {}})"), FailedAt::FETCH,
         "Database authors key value 'ats' is not a dictionary"},
        {catalogue_xz(R"({"fmt": 7, "ats": {}})"), FailedAt::FETCH, "Database teases key 'tss' missing"},
        {catalogue_xz(R"({"fmt": 7, "ats": {}, "tss": "x"})"), FailedAt::FETCH,
         "Database teases key value 'tss' is not a dictionary"},
        {catalogue_xz(database(R"({"x": {}})", "{}")), FailedAt::ASSEMBLE, "Invalid authorId value 'x'"},
        {catalogue_xz(database(R"({"1.5": {}})", "{}")), FailedAt::ASSEMBLE, "Invalid authorId value '1.5'"},
        {catalogue_xz(database(R"({"-2": {}})", "{}")), FailedAt::ASSEMBLE, "Out of range authorId '-2'"},
        {catalogue_xz(database(R"({"--2": {}})", "{}")), FailedAt::ASSEMBLE, "Invalid authorId value '--2'"},
        {catalogue_xz(database(R"({"4": 3})", "{}")), FailedAt::ASSEMBLE, "Database author object @4 is not a dictionary"},
        {catalogue_xz(database(R"({"4": {"anm": 1}})", "{}")), FailedAt::ASSEMBLE,
         "Author load error: Key 'anm' is not a string"},
        {catalogue_xz(database(R"({"0": {}})", R"({"y": )" + good_tease + "}")), FailedAt::ASSEMBLE,
         "Invalid teaseId value 'y'"},
        {catalogue_xz(database(R"({"0": {}})", R"({"0": )" + good_tease + "}")), FailedAt::ASSEMBLE,
         "Out of range teaseId '0'"},
        // One sign only: "--5" is not tease 5.
        {catalogue_xz(database(R"({"0": {}})", R"({"--5": )" + good_tease + "}")), FailedAt::ASSEMBLE,
         "Invalid teaseId value '--5'"},
        {catalogue_xz(database(R"({"0": {}})", R"({"+-5": )" + good_tease + "}")), FailedAt::ASSEMBLE,
         "Invalid teaseId value '+-5'"},
        {catalogue_xz(database(R"({"0": {}})", R"({"5": []})")), FailedAt::ASSEMBLE,
         "Database tease object #5 is not a dictionary"},
        {catalogue_xz(database(R"({"0": {}})", R"({"5": {"aid": 12, "typ": 0, "dat": "2012-01-01"}})")),
         FailedAt::ASSEMBLE, "Tease load error: Unknown authorId @12"},
        {catalogue_xz(database(R"({"0": {}})", R"({"5": {"typ": 0, "dat": "2012-01-01", "rvl": 5.5}})")),
         FailedAt::ASSEMBLE, "Tease load error: Key 'rvl' value '5.5' is out of range '0.0' to '5.0'"},
        // A number too large for any record is that record's own fault.
        {catalogue_xz(database(R"({"0": {}})", R"({"5": {"aid": 100000000000000000000000000000, "typ": 0,
                                                      "dat": "2012-01-01"}})")),
         FailedAt::ASSEMBLE, "Tease load error: Key 'aid' value '100000000000000000000000000000' is out of range"},
        {catalogue_xz(database(R"({"0": {}})", R"({"5": {"typ": 0, "dat": "2012-01-01", "rvl": -1e400}})")),
         FailedAt::ASSEMBLE, "Tease load error: Key 'rvl' value '-1e400' is out of range"},
    };
    for (const auto& c : cases) {
        // Rows that share an error text cannot be told apart by this trace alone.
        SCOPED_TRACE(c.error);
        const auto result = load_bytes(c.file_bytes);
        EXPECT_TRUE(result.teases.empty());
        // Compared as a whole, so a percentage reported after the failure is noticed as well as a
        // missing one.
        EXPECT_EQ(result.percentages, percentages_before(c.step));
        // A copy, because the error line may be shortened below and the result is constant.
        auto lines = result.lines;
        const std::string expected_error_line = "Error: " + c.error;
        // The ending ": " marks rows whose reason is worded by the system or a library and may
        // differ between platforms. For these only the beginning of the line is compared; all
        // other rows must match to the last character.
        const bool reason_follows = c.error.ends_with(": ");
        for (auto& line : lines) {
            if (reason_follows && line.starts_with(expected_error_line) && line.size() > expected_error_line.size()) {
                // Cuts the reason off, so that the line equals the one failure_lines() builds from
                // the same text.
                line = expected_error_line;
            }
        }
        // Comparing the complete log also proves that there is just one error line and that it
        // stands after the aborted step.
        EXPECT_EQ(lines, failure_lines(c.step, c.error));
    }
}

}  // namespace
}  // namespace torvix
