/*
 * Checks the CSV output by reading it back. read_csv is a strict parser that reports a test
 * failure for text breaking the format, so the tests can compare plain field values and need not
 * repeat the quoting. csv_field is checked alone first; then write_results_as_csv gets one tease
 * full of awkward characters and one ordinary tease, and finally an empty list.
 */
#include "client/output/csv_results.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/output/output_test_support.hpp"
#include "common/output/print/capturing_printer.hpp"

namespace torvix {
namespace {

using namespace output_test;

// Reads RFC 4180 text back into rows of fields, as a spreadsheet would; fails the test on text
// that breaks the rules (a quote inside an unquoted field, a lone CR, text after a closing quote).
std::vector<std::vector<std::string>> read_csv(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
    std::string field;
    std::size_t i = 0;
    while (i < text.size()) {
        // A quote opens a quoted field just at its start; one met later in an unquoted field is
        // reported below.
        if (text[i] == '"') {
            ++i;
            while (true) {
                if (i >= text.size()) {
                    ADD_FAILURE() << "unterminated quoted field";
                    return rows;
                }
                if (text[i] == '"') {
                    // Two quotes inside a quoted field stand for one, so "say ""hi""" reads back
                    // as say "hi". A single quote ends the field.
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += text[i++];
            }
            // Reaching the end of the text is let through here and reported further down as a line
            // without CR LF.
            if (i < text.size() && text[i] != ',' && text[i] != '\r') {
                ADD_FAILURE() << "text after a closing quote at " << i;
                return rows;
            }
        } else {
            // Stops at a lone line feed as well, which then matches neither branch below and is
            // reported as a wrong line end.
            while (i < text.size() && text[i] != ',' && text[i] != '\r' && text[i] != '\n') {
                if (text[i] == '"') ADD_FAILURE() << "a quote inside an unquoted field at " << i;
                field += text[i++];
            }
        }
        if (i < text.size() && text[i] == ',') {
            row.push_back(std::move(field));
            // A moved-from string has an unspecified value, so it is cleared before the next field
            // is collected.
            field.clear();
            ++i;
            continue;
        }
        // Both characters are needed. An empty line gives a row with one empty field, not an empty
        // row.
        if (i + 1 < text.size() && text[i] == '\r' && text[i + 1] == '\n') {
            row.push_back(std::move(field));
            field.clear();
            rows.push_back(std::move(row));
            row.clear();
            i += 2;
            continue;
        }
        ADD_FAILURE() << "a line not ended by CR LF at " << i;
        return rows;
    }
    // Reached with an open row when the text ends in a comma: "a," leaves the field "a" without a
    // line end.
    if (!row.empty() || !field.empty()) ADD_FAILURE() << "the last line has no CR LF";
    return rows;
}

TEST(CsvResults, FieldsAreQuotedOnlyWhenTheyMustBe) {
    struct Case {
        std::string text;
        std::string expected;
    };
    // Comma, quote, CR and LF call for quotes, and quotes inside are doubled. Empty text,
    // semicolons, single quotes and characters beyond ASCII stay as they are.
    const std::vector<Case> cases{
        {"plain", "plain"},
        {"", ""},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {"cr\r", "\"cr\r\""},
        {"ünïcode 😀", "ünïcode 😀"},
        {"'single' quotes; semicolons", "'single' quotes; semicolons"},
    };
    for (const Case& c : cases) EXPECT_EQ(csv_field(c.text), c.expected) << c.text;
}

TEST(CsvResults, AwkwardTextsReadBackExactlyWithTheTableColumns) {
    TeaseStore store;
    TeaseFields awkward = example_fields();
    // Puts commas, quotes, a lone LF and a CR LF in one field. The CR LF inside the quotes must
    // not end the row.
    awkward.title = "Quotes \"here\", commas, and\na line feed, \r\nCR LF, emoji 😀 and Ünïcode";
    awkward.author = std::make_shared<const Author>(9, "Name, with \"quotes\"", true);
    awkward.is_deleted = true;
    awkward.word_count = 1234567;
    const Tease& first = store.add(awkward);
    TeaseFields plain = example_fields();
    plain.tease_id = 7;
    // Unknown, not gone: the name is empty and the flag is false, in contrast to the author of the
    // first tease.
    plain.author = std::make_shared<const Author>(0, "", false);
    plain.tease_type = TeaseType::EOS;
    plain.rating = 3.0;
    plain.list_of_tags = {"totm"};
    const Tease& second = store.add(plain);
    const std::vector<TeaseMatch> matches{TeaseMatch(1, first, three_hits(first)), TeaseMatch(2, second)};

    CapturingPrinter printer;
    write_results_as_csv(matches, printer);
    const auto rows = read_csv(printer.text());
    ASSERT_EQ(rows.size(), 3u);
    const std::vector<std::string> header{"Index", "Hits",          "TeaseId", "Date",          "Rating", "Type",
                                          "TOTM",  "Tease Status",  "Title",   "Author Status", "Author", "AuthorId",
                                          "Words", "Images",        "Unique Images", "Audio",   "Unique Audio"};
    EXPECT_EQ(rows[0], header);
    // A field with a comma that was not quoted would add columns, which shows here even where the
    // values below happen to fit.
    for (const auto& row : rows) EXPECT_EQ(row.size(), header.size());
    EXPECT_EQ(rows[1][0], "1");
    EXPECT_EQ(rows[1][1], "3");
    EXPECT_EQ(rows[1][2], "12345");
    EXPECT_EQ(rows[1][3], "2020-05-17");
    EXPECT_EQ(rows[1][4], "4.5");
    EXPECT_EQ(rows[1][8], awkward.title);
    EXPECT_EQ(rows[1][10], "Name, with \"quotes\"");
    EXPECT_EQ(rows[1][12], "1234567") << "counts without thousands separators";
    // The two rows are compared with each other, so the wording of the status may change as long
    // as the difference stays.
    EXPECT_NE(rows[1][7], rows[2][7]) << "a deleted tease is told apart";
    EXPECT_NE(rows[1][9], rows[2][9]) << "a gone author is told apart from an unknown one";
    EXPECT_EQ(rows[2][0], "2");
    EXPECT_EQ(rows[2][1], "0");
    EXPECT_EQ(rows[2][4], "3.0");
    EXPECT_EQ(rows[2][10], "");
    // The example tease has the tag "totm-nominee", while the second one was given "totm".
    EXPECT_NE(rows[1][6], rows[2][6]) << "nominee and winner differ";

    CapturingPrinter empty;
    write_results_as_csv({}, empty);
    EXPECT_EQ(read_csv(empty.text()), std::vector<std::vector<std::string>>{header}) << "the header alone";
}

}  // namespace
}  // namespace torvix
