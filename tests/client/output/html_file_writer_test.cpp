/*
 * Checks the writing of a complete HTML results page, from finding and embedding the style sheet
 * to the closing tags. The fixture provides a temporary folder, settings in memory and two
 * capturing printers, one for the page and one for errors. A test stores the sheet path in the
 * settings, builds a writer and inspects what the printers received. A sheet that can't be read
 * must leave the page printer empty and put one line on the error printer.
 */
#include "client/output/html_file_writer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "client/config/config_schema.hpp"
#include "client/output/html_formatter.hpp"
#include "client/output/output_test_support.hpp"
#include "client/output/style_sheet_location.hpp"
#include "common/output/print/capturing_printer.hpp"
#include "common/util/file_io.hpp"

namespace torvix {
namespace {

using output_test::example_fields;
using output_test::MemoryConfig;
using output_test::page_match;
using output_test::TeaseStore;

class HtmlFileWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Parameterized test names contain a slash before the case name, which would otherwise
        // start a subfolder in the path.
        std::replace(name.begin(), name.end(), '/', '_');
        directory = std::filesystem::temp_directory_path() / ("torvix_html_writer_" + name);
        std::filesystem::create_directories(directory);
    }
    void TearDown() override { std::filesystem::remove_all(directory); }

    // Without content the setting names a file that does not exist, which is the missing-sheet
    // case. The full path is stored, so the lookup of relative names plays no part.
    void use_style_sheet(std::string_view name, std::optional<std::string_view> content) {
        const std::filesystem::path path = directory / name;
        if (content) write_file_atomically(path, *content);
        ASSERT_TRUE(CONFIG_SCHEMA.format.html.css_file_path.try_set_value(config, path.string()));
    }

    // The creator's lambda refers to the fixture's config, so a writer must not outlive the
    // fixture. Its formatters have highlighting on, no width limit and page references off.
    HtmlFileWriter writer() {
        const IConfig& config_view = config;
        return HtmlFileWriter(
            HtmlConfig(config_view), std::make_shared<FormatterCreator>("html", [&config_view](IPrinter& printer) {
                return std::make_unique<HtmlFormatter>(HtmlConfig(config_view), printer, true, std::nullopt, false);
            }));
    }

    std::filesystem::path directory;
    MemoryConfig config;
    TeaseStore store;
    CapturingPrinter file_printer;
    CapturingPrinter error_printer;
};

// Gives the exact start of the page for a sheet, with the sheet text put in unchanged. The icon
// link is fixed, so a test comparing against this must pass the same icon string to the writer.
std::string head(std::string_view sheet) {
    return "<!DOCTYPE html>\n<html lang=\"en\">\n <head>\n  <meta charset=\"utf-8\">\n  <title>Torvix Results</title>\n"
           "  <link rel=\"icon\" href=\"data:image/svg+xml,x\">\n  <style>\n" +
           std::string{sheet} + "  </style>\n </head>\n <body>\n";
}

TEST_F(HtmlFileWriterTest, EmbedsTheStyleSheetAndWritesListThenMatchingText) {
    use_style_sheet("sheet.css", "body { color: black; }\n");
    TeaseFields fields = example_fields();
    fields.list_of_pages = {TeasePageText{"one", "no match"}, TeasePageText{"two", "a cat"}};
    const Tease& tease = store.add(fields);
    const std::vector<TeaseMatch> matches{TeaseMatch(1, tease, {page_match(tease, 1, {{2, 5}})})};
    ASSERT_TRUE(
        writer().try_write_browse_file_of_text_matches(matches, file_printer, error_printer, "data:image/svg+xml,x"));
    const std::string text = file_printer.text();
    EXPECT_EQ(text.substr(0, head("body { color: black; }\n").size()), head("body { color: black; }\n"));
    const std::size_t list = text.find("<div class=\"listTable\">");
    const std::size_t summary = text.find("<div id=\"summary12345\"");
    const std::size_t matching = text.find("Matching text");
    EXPECT_LT(list, summary);
    EXPECT_LT(summary, matching);
    // A missing list or summary fails the comparisons above, since npos is the largest value, but
    // a missing matching text would pass them and needs its own check.
    EXPECT_NE(matching, std::string::npos);
    EXPECT_EQ(text.find("no match"), std::string::npos);
    EXPECT_TRUE(text.ends_with("</text-table>\n </body>\n</html>\n"));
    EXPECT_EQ(error_printer.text(), "");
}

TEST_F(HtmlFileWriterTest, AllTextWritesEveryPage) {
    use_style_sheet("sheet.css", "");
    TeaseFields fields = example_fields();
    fields.list_of_pages = {TeasePageText{"one", "no match"}, TeasePageText{"two", "a cat"}};
    const Tease& tease = store.add(fields);
    // The match carries no field matches, yet both pages must be written, since this operation
    // does not filter by match.
    const std::vector<TeaseMatch> matches{TeaseMatch(1, tease)};
    ASSERT_TRUE(
        writer().try_write_browse_file_of_all_text(matches, file_printer, error_printer, "data:image/svg+xml,x"));
    const std::string text = file_printer.text();
    EXPECT_EQ(text.substr(0, head("").size()), head("")) << "an empty sheet gives an empty style element";
    EXPECT_NE(text.find("<div>no match</div>"), std::string::npos);
    EXPECT_NE(text.find("<div class=\"th text\">Text</div>"), std::string::npos);
}

TEST_F(HtmlFileWriterTest, SheetWithoutFinalLineFeedKeepsTheClosingTagOnItsLine) {
    use_style_sheet("sheet.css", "a{}");
    ASSERT_TRUE(writer().try_write_browse_file_of_all_text({}, file_printer, error_printer, "data:image/svg+xml,x"));
    // No line feed is added after the sheet, so the closing tag follows its last character on the
    // same line.
    EXPECT_NE(file_printer.text().find("  <style>\na{}  </style>\n"), std::string::npos);
}

struct BadSheetCase {
    std::string name;
    std::optional<std::string> content;
    std::string expected_reason_part;
};

// Takes its parameter through WithParamInterface because the fixture already derives from Test;
// TestWithParam would bring in a second Test base.
class HtmlFileWriterBadSheetTest : public HtmlFileWriterTest, public ::testing::WithParamInterface<BadSheetCase> {};

TEST_P(HtmlFileWriterBadSheetTest, BothOperationsFailWithOneErrorLine) {
    use_style_sheet("sheet.css", GetParam().content);
    const std::string path = (directory / "sheet.css").string();
    for (const bool all_text : {false, true}) {
        HtmlFileWriter html_writer = writer();
        const bool written =
            all_text ? html_writer.try_write_browse_file_of_all_text({}, file_printer, error_printer, "x")
                     : html_writer.try_write_browse_file_of_text_matches({}, file_printer, error_printer, "x");
        EXPECT_FALSE(written);
        EXPECT_EQ(file_printer.text(), "");
        const std::string error = error_printer.text();
        EXPECT_EQ(error.rfind("Failed to load CSS file '" + path + "': ", 0), 0u) << error;
        EXPECT_NE(error.find(GetParam().expected_reason_part), std::string::npos) << error;
        EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1);
        // Cleared so that the second operation is checked against its own error alone.
        error_printer.clear();
    }
}

// The bytes FF and FE never occur in valid UTF-8, and the brace after them ends the hex escape.
INSTANTIATE_TEST_SUITE_P(Sheets, HtmlFileWriterBadSheetTest,
                         ::testing::Values(BadSheetCase{"Missing", std::nullopt, ""},
                                           BadSheetCase{"NotUtf8", std::string("a\xFF\xFE{}"), "UTF-8"}),
                         [](const auto& info) { return info.param.name; });

// A relative sheet name is looked up in the data folder, then among the application's
// resources; whichever holds it is read, and a name found in neither is reported in the data folder.
TEST_F(HtmlFileWriterTest, RelativeSheetNamesAreLookedUpInTheDataFolderThenTheResources) {
    const std::filesystem::path data = directory / "data";
    const std::filesystem::path resources = directory / "resources";
    std::filesystem::create_directories(data);
    std::filesystem::create_directories(resources);
    write_file_atomically(resources / "shipped.css", "shipped{}\n");
    write_file_atomically(resources / "both.css", "shipped both{}\n");
    write_file_atomically(data / "both.css", "own both{}\n");
    write_file_atomically(data / "own.css", "own{}\n");
    // A folder with a sheet's name does not count as found, so this name is reported in the data
    // folder like a missing one.
    std::filesystem::create_directories(resources / "folder.css");

    struct Case {
        std::string configured;
        std::filesystem::path expected;
    };
    // An absolute name is used as it stands, whether or not the file exists: elsewhere.css is not
    // created here.
    const std::vector<Case> cases{
        {"shipped.css", resources / "shipped.css"},
        {"both.css", data / "both.css"},
        {"own.css", data / "own.css"},
        {"missing.css", data / "missing.css"},
        {"folder.css", data / "folder.css"},
        {(data / "own.css").string(), data / "own.css"},
        {(directory / "elsewhere.css").string(), directory / "elsewhere.css"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(locate_style_sheet(c.configured, data, resources), c.expected) << c.configured;
    }
    // The working directory must hold no such sheet during the test, so that the search moves on
    // to the resources.
    EXPECT_EQ(locate_style_sheet("shipped.css", "", resources), resources / "shipped.css")
        << "an empty base folder is the working directory";

    ASSERT_TRUE(CONFIG_SCHEMA.format.html.css_file_path.try_set_value(config, "shipped.css"));
    const IConfig& config_view = config;
    // Built by hand because the fixture's helper passes no lookup folders. The sheet exists only
    // in the resources, so the written page shows that the writer uses the same lookup.
    HtmlFileWriter in_data(HtmlConfig(config_view),
                           std::make_shared<FormatterCreator>("html", [&config_view](IPrinter& printer) {
                               return std::make_unique<HtmlFormatter>(HtmlConfig(config_view), printer, true,
                                                                      std::nullopt, false);
                           }),
                           data, resources);
    ASSERT_TRUE(in_data.try_write_browse_file_of_all_text({}, file_printer, error_printer, "x"));
    EXPECT_NE(file_printer.text().find("<style>\nshipped{}\n  </style>"), std::string::npos);
}

}  // namespace
}  // namespace torvix
