// The decisions of the main window that need no widget: open commands, menu states, the result
// list after a reset and the summary page run.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include <unistd.h>

#include "client/config/html_config.hpp"
#include "client/output/html_file_writer.hpp"
#include "client/output/html_formatter.hpp"
#include "client/view/gui/open_request.hpp"
#include "client/view/gui/popup_menu_state.hpp"
#include "client/view/gui/summary_page.hpp"
#include "client/view/gui/tease_match_list.hpp"
#include "common/output/print/capturing_printer.hpp"
#include "common/util/file_io.hpp"
#include "common/config/config_test_support.hpp"
#include "common/util/tease_urls.hpp"
#include "main_window_test_support.hpp"

namespace torvix {
namespace {

using main_window_test::numbered_tease;

TEST(OpenRequest, NamesTheTeaseOrAuthorAndTheAddressToOpen) {
    // The expected texts rest on the helper's numbering: number 7 appears as tease id 1007 and
    // author id 507.
    const Tease tease(numbered_tease(7, "Writer"));
    struct Case {
        OpenRequest request;
        std::string title;
        std::string line;
        std::string url;
    };
    const std::vector<Case> cases{
        {open_tease_request(tease), "Open Tease", "Opening tease #1007 'Tease-007-end'", get_url_of_tease(1007)},
        {open_author_profile_request(tease), "Open Author", "Opening author profile @507 'Writer'",
         get_url_of_author(507)},
        {open_author_tease_list_request(tease), "Open Author", "Opening author @507 'Writer' tease list",
         get_url_of_author_teases(507)},
        {open_url_request("https://example.org/x"), "Launch", "Opening URL 'https://example.org/x'",
         "https://example.org/x"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.request.dialog_title, c.title);
        EXPECT_EQ(c.request.line, c.line);
        // The url is optional. Comparing it with a plain string also fails when it is empty, so no
        // separate check is needed.
        EXPECT_EQ(c.request.url, c.url) << c.line;
        EXPECT_FALSE(c.request.error) << c.line;
    }
}

TEST(OpenRequest, ProfileOfAnUnknownOrGoneAuthorIsAnErrorInsteadOfALaunch) {
    TeaseFields gone_fields = numbered_tease(2, "Left");
    // This author still has an id and a name; the flag alone must be enough to turn the request
    // into an error.
    gone_fields.author = std::make_shared<const Author>(502, "Left", true);
    for (const Tease& tease : {Tease(numbered_tease(1, "")), Tease(std::move(gone_fields))}) {
        const OpenRequest request = open_author_profile_request(tease);
        // A request carries either a url or an error. With no url there is nothing to launch, and
        // the error text takes its place.
        EXPECT_FALSE(request.url);
        EXPECT_EQ(request.error, "Cannot open author profile because the author is not known");
    }
}

TEST(PopupMenuState, OpeningNeedsALaunchOptionAndTheProfileAKnownAuthor) {
    struct Case {
        LaunchOption option;
        std::string author_name;
        TeaseMenuState expected;
    };
    // Opening the tease list needs a launch option but no known author. Copying the author's
    // address is the reverse: it works without a launch option but needs a known author.
    const std::vector<Case> cases{
        {LaunchOption::DEFAULT, "Someone", {true, true, true, true}},
        {LaunchOption::CUSTOM, "Someone", {true, true, true, true}},
        {LaunchOption::NONE, "Someone", {false, false, false, true}},
        {LaunchOption::DEFAULT, "", {true, false, true, false}},
        {LaunchOption::NONE, "", {false, false, false, false}},
    };
    for (const Case& c : cases) {
        const Tease tease(numbered_tease(1, c.author_name));
        const TeaseMenuState state = tease_menu_state(c.option, tease);
        // The quotes make an empty author name visible in a failure message.
        SCOPED_TRACE(std::string(name_of(c.option)) + " '" + c.author_name + "'");
        EXPECT_EQ(state.open_tease, c.expected.open_tease);
        EXPECT_EQ(state.open_author_profile, c.expected.open_author_profile);
        EXPECT_EQ(state.open_author_tease_list, c.expected.open_author_tease_list);
        EXPECT_EQ(state.copy_author_url, c.expected.copy_author_url);
    }
}

TEST(PopupMenuState, PageEntriesFollowThePageTheMatchesAndThePages) {
    const Tease with_pages(numbered_tease(1));
    TeaseFields empty_fields = numbered_tease(2);
    // The pages are removed from the fields before the tease is built from them.
    empty_fields.list_of_pages = {};
    const Tease without_pages(std::move(empty_fields));

    const PageMenuState all = page_menu_state(with_pages, true, true);
    EXPECT_TRUE(all.copy_page && all.copy_matching_pages && all.copy_all_pages);
    const PageMenuState no_page = page_menu_state(with_pages, false, false);
    EXPECT_FALSE(no_page.copy_page);
    EXPECT_FALSE(no_page.copy_matching_pages);
    // Copying all pages does not need a page on display or a match. It stays on with both flags
    // false and goes off for the tease without pages.
    EXPECT_TRUE(no_page.copy_all_pages);
    EXPECT_FALSE(page_menu_state(without_pages, false, false).copy_all_pages);
}

TEST(TeaseMatchList, AllTeasesAreNumberedInCatalogueOrderThenSorted) {
    std::vector<Tease> teases;
    // The order 3, 1, 2 is neither ascending nor descending, so a list that was left unsorted
    // would show.
    for (int number : {3, 1, 2}) teases.emplace_back(numbered_tease(number));
    const TeaseMatchSorter sorter(default_sort_keys());

    const TeaseMatchList list = all_teases_as_matches(teases, sorter, {});
    ASSERT_EQ(list->size(), 3U);
    // Newest first; the sorter renumbers in display order.
    std::vector<std::int64_t> ids;
    for (const TeaseMatch& match : *list) {
        ids.push_back(match.tease().tease_id());
        // No search ran, so the entries carry no field matches.
        EXPECT_TRUE(match.list_of_field_matches().empty());
    }
    EXPECT_EQ(ids, (std::vector<std::int64_t>{1003, 1002, 1001}));
    EXPECT_EQ((*list)[0].index_of_match(), 1);
    // This shows the renumbering: tease 1001 is second in the catalogue but last on display, so
    // its index has to change from 2 to 3.
    EXPECT_EQ((*list)[2].index_of_match(), 3);
    // An empty catalogue still gives a list that can be read, not a null pointer.
    EXPECT_TRUE(all_teases_as_matches({}, sorter, {})->empty());
}

// Records what the summary run hands to the writer.
class RecordingHtmlFileWriter final : public IHtmlFileWriter {
public:
    bool try_write_browse_file_of_text_matches(std::span<const TeaseMatch> list, IPrinter& file_printer, IPrinter&,
                                               std::string_view icon) override {
        // The last argument records which of the two methods was called; otherwise both do the
        // same.
        return record(list, file_printer, icon, true);
    }
    bool try_write_browse_file_of_all_text(std::span<const TeaseMatch> list, IPrinter& file_printer, IPrinter&,
                                           std::string_view icon) override {
        return record(list, file_printer, icon, false);
    }

    // The result both write methods report. Set it to false to play a writer that fails.
    bool succeed = true;
    // Ids pile up over several runs, so a test that counts them per run has to clear them in
    // between.
    std::vector<std::int64_t> written_ids;
    // Stays empty until a write method is called, which tells "not called" from "called for all
    // text".
    std::optional<bool> matching_text_only;
    std::string icon_address;

private:
    bool record(std::span<const TeaseMatch> list, IPrinter& file_printer, std::string_view icon, bool matching) {
        for (const TeaseMatch& match : list) written_ids.push_back(match.tease().tease_id());
        matching_text_only = matching;
        icon_address = icon;
        // The text is written even when the call is going to report failure, so the failure test
        // has a file with content that must be removed.
        file_printer.writeln("<html>page</html>");
        return succeed;
    }
};

// Runs write_summary_page with recording parts in place of the writer, the log and the launcher.
// The 250 matches exceed the summary limit, and each test gets its own folder, which is removed
// again afterwards.
class SummaryPage : public ::testing::Test {
protected:
    void SetUp() override {
        for (int number = 1; number <= 250; ++number) teases_.emplace_back(numbered_tease(number));
        // Matches are made in a second loop, after teases_ has stopped growing, so no tease moves
        // in memory once a match was built from it.
        for (const Tease& tease : teases_) matches_.emplace_back(std::nullopt, tease);
        // Process id and test name keep parallel test runs out of each other's folders. A folder
        // left by an earlier process with the same id is deleted first.
        directory_ = std::filesystem::temp_directory_path() /
                     ("torvix-summary-test-" + std::to_string(getpid()) + "-" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(directory_);
        std::filesystem::create_directories(directory_);
    }
    void TearDown() override { std::filesystem::remove_all(directory_); }

    void run(std::size_t match_count, bool only_matching, std::function<SummaryFileOrError()> create_file) {
        run_with(writer_, match_count, only_matching, std::move(create_file));
    }
    void run_with(IHtmlFileWriter& writer, std::size_t match_count, bool only_matching,
                  std::function<SummaryFileOrError()> create_file) {
        // match_count must not exceed the 250 matches, because first() requires that many
        // elements.
        const SummaryPageRequest request{std::span<const TeaseMatch>(matches_).first(match_count), only_matching,
                                         writer, std::move(create_file),
                                         [this](const std::filesystem::path& file, const SummaryLogPrinters& printers) {
                                             launched_ = file;
                                             // Writing through the printer it receives puts the
                                             // launch into the same log, so a test can check that
                                             // it comes after the other lines.
                                             printers.normal.writeln("launched");
                                         }};
        write_summary_page(request, SummaryLogPrinters{normal_, warning_, error_, debug_});
    }
    std::function<SummaryFileOrError()> file_creator() {
        // Each call makes a new file, and directory_ is read at that moment, not when the function
        // is created.
        return [this] { return create_summary_file_in(directory_); };
    }
    [[nodiscard]] std::vector<std::filesystem::path> files_left() const {
        std::vector<std::filesystem::path> files;
        // The directory iterator promises no order, so the tests look at the number of files and
        // not at their sequence.
        for (const auto& entry : std::filesystem::directory_iterator(directory_)) files.push_back(entry.path());
        return files;
    }

    std::vector<Tease> teases_;
    std::vector<TeaseMatch> matches_;
    std::filesystem::path directory_;
    RecordingHtmlFileWriter writer_;
    // One printer per level shows not just what was logged but also on which channel.
    CapturingPrinter normal_, warning_, error_, debug_;
    // Empty means that nothing was launched. It is not reset between runs of the same test.
    std::optional<std::filesystem::path> launched_;
};

TEST_F(SummaryPage, LongListWritesTheFirstHundredAndWarns) {
    run(250, true, file_creator());
    // ASSERT is needed here because front() and back() below must not be called on an empty list.
    ASSERT_EQ(writer_.written_ids.size(), SUMMARY_MATCH_LIMIT);
    EXPECT_EQ(writer_.written_ids.front(), 1001);
    EXPECT_EQ(writer_.written_ids.back(), 1100);
    EXPECT_EQ(writer_.matching_text_only, true);
    ASSERT_TRUE(launched_);
    const std::string name = launched_->filename().string();
    EXPECT_TRUE(name.starts_with("torvix-summary-") && name.ends_with(".html")) << name;
    EXPECT_EQ(launched_->parent_path(), directory_);
    // The complete text also fixes the order: the file is named before it is written, reported as
    // created after that, and launched last.
    EXPECT_EQ(normal_.text(), "Generating HTML page\nWriting to '" + launched_->string() + "'\nCreated '" +
                                  launched_->string() + "'\nlaunched\n");
    EXPECT_EQ(warning_.text(), "Limited match results to the top 100 matches\n");
    EXPECT_EQ(error_.text(), "");
    EXPECT_EQ(try_read_file(*launched_), "<html>page</html>\n");
    // Another user on a shared temporary folder must not read the page.
    const auto permissions = std::filesystem::status(*launched_).permissions();
    // The mask keeps the read, write and execute bits of group and others; none of them may be
    // set.
    EXPECT_EQ(permissions & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none);
}

TEST_F(SummaryPage, ShortListWritesEveryMatchWithoutWarning) {
    // The limit itself is still a short list: 100 matches give no warning. Zero matches also
    // produce a page.
    for (const std::size_t count : {std::size_t{0}, std::size_t{5}, SUMMARY_MATCH_LIMIT}) {
        // The writer and the printer add to what they hold, so results of the previous round have
        // to go first.
        writer_.written_ids.clear();
        warning_.clear();
        run(count, false, file_creator());
        EXPECT_EQ(writer_.written_ids.size(), count);
        EXPECT_EQ(writer_.matching_text_only, false);
        EXPECT_EQ(warning_.text(), "") << count;
    }
    EXPECT_EQ(files_left().size(), 3U) << "each run writes a page of its own";
}

TEST_F(SummaryPage, FailuresAreLoggedAndLeaveNoFile) {
    run(3, true, [] { return SummaryFileOrError{std::nullopt, "No space left"}; });
    EXPECT_EQ(error_.text(), "Unable to create temporary file: No space left\n");
    // Creating the file comes first. If that fails, the writer is not called at all.
    EXPECT_TRUE(writer_.written_ids.empty());

    error_.clear();
    // This goes through the real file creation, so the message is the system's own text for a
    // missing folder.
    run(3, true, [] { return create_summary_file_in("/nonexistent-directory-of-torvix"); });
    EXPECT_EQ(error_.text(), "Unable to create temporary file: No such file or directory\n");
    EXPECT_TRUE(writer_.written_ids.empty());

    // A writer that fails has reported itself; no "Created" line, no launch and no empty page.
    error_.clear();
    writer_.succeed = false;
    run(3, true, file_creator());
    EXPECT_NE(normal_.text().find("Writing to"), std::string::npos);
    // normal_ was not cleared in this test, so the check covers the two earlier failures as well.
    // The same holds for launched_.
    EXPECT_EQ(normal_.text().find("Created"), std::string::npos);
    EXPECT_FALSE(launched_);
    EXPECT_TRUE(files_left().empty());
}

// The desktop reads its data files from the working directory, where the shipped style sheet is
// not; the page must still get it from the application's resources.
TEST_F(SummaryPage, TheShippedStyleSheetIsFoundFromAFolderWithoutIt) {
    const std::filesystem::path previous = std::filesystem::current_path();
    // The working directory belongs to the whole process. It is put back right after the run,
    // before an ASSERT can leave the test and before TearDown deletes the folder.
    std::filesystem::current_path(directory_);
    // An empty object, so the test sets no configuration value of its own. The config is declared
    // before the writer, whose formatter lambda refers to it, and so outlives it.
    config_test::MemoryConfig config(OrderedJson::object());
    const IConfig& config_view = config;
    HtmlFileWriter writer(HtmlConfig(config_view),
                          std::make_shared<FormatterCreator>("html", [&config_view](IPrinter& printer) {
                              return std::make_unique<HtmlFormatter>(HtmlConfig(config_view), printer, true,
                                                                     std::nullopt, false);
                          }));
    const std::filesystem::path pages = directory_ / "pages";
    std::filesystem::create_directories(pages);
    run_with(writer, 2, true, [&pages] { return create_summary_file_in(pages); });
    std::filesystem::current_path(previous);
    EXPECT_EQ(error_.text(), "");
    ASSERT_TRUE(launched_);
    // An unreadable file becomes an empty string, so the checks below fail normally instead of
    // throwing.
    const std::string page = try_read_file(*launched_).value_or("");
    EXPECT_NE(page.find(".summaryTable"), std::string::npos) << "the shipped sheet is embedded";
    // The closing tags at the very end show that the page was written to its end.
    EXPECT_TRUE(page.ends_with(" </body>\n</html>\n"));
}

TEST_F(SummaryPage, IconIsAnSvgDataAddressWithoutRawMarkupCharacters) {
    run(1, true, file_creator());
    const std::string& icon = writer_.icon_address;
    EXPECT_EQ(icon, summary_icon_data_address());
    // rfind with position 0 looks at the start alone, so this is a prefix test.
    ASSERT_EQ(icon.rfind("data:image/svg+xml,", 0), 0U);
    EXPECT_NE(icon.find("%3Csvg"), std::string::npos);
    // In an address a raw '#' would begin the fragment and cut the picture off, and a quote would
    // end an HTML attribute. They have to be percent-encoded, as '<' is in "%3Csvg".
    for (const char raw : {'<', '>', '#', '"', ' '}) EXPECT_EQ(icon.find(raw), std::string::npos) << raw;
}

}  // namespace
}  // namespace torvix
