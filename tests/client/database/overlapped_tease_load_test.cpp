// Loading while unpacking must give exactly what unpacking first and then parsing gives: the
// same teases, the same lines, the same progress and the same messages, for the plain layout
// the overlapped load handles and for every input it hands back to the whole-document load.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>

#include "client/database/catalogue_test_support.hpp"
#include "client/database/crafted_xz.hpp"
#include "client/database/tease_description.hpp"
#include "client/database/streaming_tease_assembler.hpp"
#include "client/database/tease_database_loader.hpp"
#include "client/database/tease_property.hpp"
#include "common/output/print/capturing_printer.hpp"
#include "tools/mkcatalogue/catalogue_generator.hpp"

namespace torvix {
namespace {

using testing::catalogue_lzma_alone;
using testing::catalogue_xz;
using testing::CatalogueFakeProgressDisplay;
using testing::CatalogueTempDir;

// What one load leaves behind, turned into texts and numbers so that two loads compare with == and
// a mismatch can be read in the test output.
struct Outcome {
    std::vector<std::string> teases;
    std::vector<std::string> lines;
    std::vector<int> percentages;
    std::vector<std::string> activities;
};

// Loads the file once with a display of its own, so that nothing recorded by an earlier load gets
// into the comparison. Apart from the overlap option both ways get the same arguments.
Outcome load(const std::filesystem::path& path, bool overlap) {
    CatalogueFakeProgressDisplay display;
    const std::vector<Tease> teases =
        load_teases_from_database_file(path, display, display.whole_slice(), TeaseLoadOptions{overlap});
    Outcome outcome{{}, display.lines(), display.percentages, display.activities};
    for (const Tease& tease : teases) outcome.teases.push_back(testing::describe_tease(tease));
    // Teases of one author share it whichever way they were loaded.
    for (std::size_t i = 1; i < teases.size(); ++i) {
        // Compares addresses, not contents: equal copies of an author would not do. Each tease is
        // held against the first one only, and with no teases or a single one the loop does not
        // run.
        if (teases[i].author().author_id() == teases[0].author().author_id()) {
            // EXPECT is needed in this function, because a fatal ASSERT can only be used where the
            // function returns void.
            EXPECT_EQ(&teases[i].author(), &teases[0].author());
        }
    }
    return outcome;
}

// Two loads that fail in the same way pass as well, so this says nothing about whether the file
// loads at all. A test that needs this has to check it separately.
void expect_same_both_ways(const std::filesystem::path& path) {
    const Outcome overlapped = load(path, true);
    const Outcome sequential = load(path, false);
    EXPECT_EQ(overlapped.teases, sequential.teases);
    EXPECT_EQ(overlapped.lines, sequential.lines);
    EXPECT_EQ(overlapped.percentages, sequential.percentages);
    EXPECT_EQ(overlapped.activities, sequential.activities);
}

// The table of documents below is built from this string and the next when the program starts.
// Objects of one source file are initialised in the order of their definitions, so both must stay
// above the table.
const std::string AUTHORS = R"({"1": {"anm": "One"}, "2": {"anm": "Two", "agn": true}})";
// The strings hold braces, brackets and escaped quotes, so the end of a tease cannot be found by
// counting brackets without regard to strings. The keys "5" and "05" are the same id, which makes
// the last tease replace the first.
const std::string TEASES = R"({"5": {"aid": 1, "typ": 0, "dat": "2012-01-01", "ttl": "a \"quoted\" {title}",
    "pgs": [{"ref": "start", "txt": "back\\\\slash \\u00e9 \\ud83d\\ude00 }]"}, {"ref": "p2", "txt": "two"}]},
    "3": {"aid": 2, "typ": 3, "dat": "2020-02-29", "ttl": "b", "tgs": "x:y", "rvl": 4.5},
    "05": {"aid": 1, "typ": 1, "dat": "2011-11-11", "ttl": "replaces 5"}})";

// The name also becomes part of the test's name, and the flag is left false for documents that are
// broken as well as for valid ones in another layout.
struct DocumentCase {
    std::string name;
    std::string json;
    // Whether the overlapped load builds the teases itself rather than handing the document on.
    bool is_built_while_unpacking = false;
};

// Valid documents in and out of the plain layout, and broken ones of every step.
const std::vector<DocumentCase> DOCUMENT_CASES{
    {"plain", R"({"fmt": 7, "ats": )" + AUTHORS + R"(, "tss": )" + TEASES + "}", true},
    {"compact white space", "\n{\"fmt\":7,\"ats\":" + AUTHORS + ",\"tss\":" + TEASES + "}\r\n\t ", true},
    {"no teases", R"({"fmt": 7, "ats": {}, "tss": {}})", true},
    {"other key order", R"({"tss": )" + TEASES + R"(, "fmt": 7, "ats": )" + AUTHORS + "}"},
    {"extra root key", R"({"fmt": 7, "ats": )" + AUTHORS + R"(, "tss": )" + TEASES + R"(, "more": [1, 2]})"},
    {"repeated root key", R"({"fmt": 7, "ats": {}, "tss": {}, "ats": )" + AUTHORS + R"(, "tss": )" + TEASES + "}"},
    {"escaped id",
     R"({"fmt": 7, "ats": )" + AUTHORS + R"(, "tss": {"\u0037": {"aid": 1, "typ": 0, "dat": "2012-01-01"}}})"},
    {"spaced id", R"({"fmt": 7, "ats": )" + AUTHORS + R"(, "tss": {" 7 ": {"aid": 1, "typ": 0, "dat": "2012-01-01"}}})",
     true},
    {"format 6", R"({"fmt": 6, "ats": {}, "tss": {}})"},
    {"format 7.0", R"({"fmt": 7.0, "ats": {}, "tss": {}})"},
    {"format 70", R"({"fmt": 70, "ats": {}, "tss": {}})"},
    {"authors null", R"({"fmt": 7, "ats": null, "tss": {}})"},
    {"teases a list", R"({"fmt": 7, "ats": {}, "tss": []})"},
    {"tease not an object", R"({"fmt": 7, "ats": )" + AUTHORS + R"(, "tss": {"4": [1]}})"},
    {"tease id 0", R"({"fmt": 7, "ats": )" + AUTHORS + R"(, "tss": {"0": {}}})"},
    {"unknown author",
     R"({"fmt": 7, "ats": )" + AUTHORS + R"(, "tss": {"4": {"aid": 9, "typ": 0, "dat": "2012-01-01"}}})"},
    {"bad escape late", R"({"fmt": 7, "ats": )" + AUTHORS + R"(, "tss": {"4": {"aid": 9}, "6": {"x": "\q"}}})"},
    {"bad escape in an unread member",
     R"({"fmt": 7, "ats": )" + AUTHORS +
         R"(, "tss": {"4": {"aid": 1, "typ": 0, "dat": "2012-01-01", "zz": {"a": ["\q"]}}}})"},
    {"control character in an unread member",
     R"({"fmt": 7, "ats": )" + AUTHORS +
         ", \"tss\": {\"4\": {\"aid\": 1, \"typ\": 0, \"dat\": \"2012-01-01\", \"zz\": \"a\tb\"}}}"},
    {"bad literal in a tease", R"({"fmt": 7, "ats": )" + AUTHORS + R"(, "tss": {"4": {"aid": tru}}})"},
    {"unbalanced tease", R"({"fmt": 7, "ats": )" + AUTHORS + R"(, "tss": {"4": {"aid": [1}]}})"},
    {"cut short", R"({"fmt": 7, "ats": )" + AUTHORS + R"(, "tss": {"4": {"aid": 1)"},
    {"trailing data", R"({"fmt": 7, "ats": {}, "tss": {}} x)"},
    {"trailing comma", R"({"fmt": 7, "ats": {}, "tss": {"4": {"aid": 1},}})"},
    {"root a list", R"([1, 2])"},
    {"invalid UTF-8", "{\"fmt\": 7, \"ats\": {}, \"tss\": {\"4\": {\"ttl\": \"\xff\"}}}"},
};

// Feeds the text in small pieces, as the unpacker hands it over.
StreamingTeaseAssembler::State assemble_in_pieces(std::string_view json, std::size_t piece) {
    // The whole text lies in the buffer from the start and only the count passed to advance()
    // grows. The result therefore has to follow from the bytes announced so far, not from those
    // that already happen to be there.
    PaddedBuffer buffer(json.size());
    std::memcpy(buffer.data(), json.data(), json.size());
    buffer.set_size(json.size());
    StreamingTeaseAssembler assembler(buffer);
    // The first call announces no bytes at all. A text of 20 bytes in pieces of 7 is announced as
    // 0, 7 and 14 bytes, and the full 20 are left to the call after the loop.
    for (std::size_t available = 0; available < json.size(); available += piece) {
        // Any state other than WORKING is taken as final, and no more text is offered after it.
        if (assembler.advance(available, false) != StreamingTeaseAssembler::State::WORKING) break;
    }
    // The flag says that nothing follows, so the assembler can no longer wait for more. The call
    // is left out if the outcome was settled before.
    if (assembler.state() == StreamingTeaseAssembler::State::WORKING) (void)assembler.advance(json.size(), true);
    return assembler.state();
}

// Each TEST_P below runs once for every entry of DOCUMENT_CASES.
class OverlappedTeaseLoadTest : public ::testing::TestWithParam<DocumentCase> {};

TEST_P(OverlappedTeaseLoadTest, GivesWhatTheWholeDocumentLoadGives) {
    const CatalogueTempDir dir;
    // One block and many small ones: the text then arrives in pieces that cut through objects.
    expect_same_both_ways(dir.write("one-block.dat", catalogue_xz(GetParam().json)));
    // Blocks of 16 bytes are smaller than any of the larger objects: even the 32 bytes of the "no
    // teases" document make two blocks.
    expect_same_both_ways(dir.write("small-blocks.dat", catalogue_xz(GetParam().json, 16)));
}

TEST_P(OverlappedTeaseLoadTest, BuildsThePlainLayoutItselfInAnyPiecesAndHandsOnTheRest) {
    // Every document must end in one of these two states. One that remains in WORKING after the
    // last call fails here, as does a broken one that is reported as complete.
    const auto expected = GetParam().is_built_while_unpacking ? StreamingTeaseAssembler::State::COMPLETE
                                                              : StreamingTeaseAssembler::State::GAVE_UP;
    // Single bytes stop at every possible place, pieces of 7 drift against the layout, and 100000
    // exceeds every document in the table, so that the text then comes in one go.
    for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{100000}}) {
        EXPECT_EQ(assemble_in_pieces(GetParam().json, piece), expected) << "pieces of " << piece;
    }
}

INSTANTIATE_TEST_SUITE_P(Documents, OverlappedTeaseLoadTest, ::testing::ValuesIn(DOCUMENT_CASES), [](const auto& info) {
    std::string name;
    // Test names may only hold letters, digits and underscores, so "format 7.0" becomes
    // "format_7_0". Names in the table must still differ after this, as that one does from
    // "format_70".
    for (const char c : info.param.name) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
});

TEST(OverlappedTeaseLoadFileTest, OtherContainersAndDamagedFilesGiveTheSameLinesAndMessages) {
    const CatalogueTempDir dir;
    const std::string json = R"({"fmt": 7, "ats": )" + AUTHORS + R"(, "tss": )" + TEASES + "}";
    std::string corrupt = catalogue_xz(json);
    // An exclusive or with a value other than zero changes the byte whatever it was, so the file
    // is sure to differ from the intact one.
    corrupt[corrupt.size() / 2] = static_cast<char>(corrupt[corrupt.size() / 2] ^ 0x55);
    const std::string whole = catalogue_xz(json);
    // The files below vary the container around one valid document. The concatenated one is split
    // after 20 bytes, inside the first author's key, so neither stream is a document by itself.
    // The cut one loses its last 30 bytes and with them the stream footer, the plain one is not
    // compressed, and the absent one is never written.
    const std::vector<std::filesystem::path> paths{
        dir.write("alone.dat", catalogue_lzma_alone(json)),
        dir.write("concatenated.dat", catalogue_xz(json.substr(0, 20)) + catalogue_xz(json.substr(20))),
        dir.write("corrupt.dat", corrupt),
        dir.write("cut.dat", whole.substr(0, whole.size() - 30)),
        dir.write("plain.dat", json),
        dir.write("huge-dictionary.dat", testing::xz_with_dictionary_byte(json, 40)),
        dir.path() / "absent.dat",
    };
    for (const auto& path : paths) {
        // Names the file in each failure, since the comparisons inside the helper are the same for
        // all of them.
        SCOPED_TRACE(path.filename().string());
        expect_same_both_ways(path);
    }
}

// Covers a catalogue far larger than the handwritten documents, with several hundred teases from
// the generator.
TEST(OverlappedTeaseLoadFileTest, GeneratedCatalogueLoadsTheSameBothWays) {
    const CatalogueTempDir dir;
    mkcatalogue::CatalogueOptions options;
    options.seed = 5;
    options.tease_count = 300;
    options.mean_page_words = 30;
    options.max_pages = 30;
    options.xz_preset = 0;
    options.out_dir = dir.path() / "out";
    // Takes the generator's own messages, which are not looked at.
    CapturingPrinter progress;
    (void)mkcatalogue::generate_catalogue(options, progress);
    const Outcome overlapped = load(options.out_dir / "torvix-teases.dat", true);
    // Without this the comparison below would also pass if both ways failed alike and gave no
    // teases.
    EXPECT_EQ(overlapped.teases.size(), 300U);
    expect_same_both_ways(options.out_dir / "torvix-teases.dat");
}

}  // namespace
}  // namespace torvix
