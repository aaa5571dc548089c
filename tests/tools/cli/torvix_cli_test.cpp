/*
 * Runs the built command line tool as a child process on small catalogues and checks its standard
 * output, standard error and exit status. The main fixture generates a catalogue, loads it
 * in-process too, and derives the expected answers from that copy; the other process-based
 * fixtures inherit it. Tests that need a particular or broken database write one with
 * OwnCatalogue. The exit status is 0 for a search with matches, 1 for one without and 2 for an
 * error. The terminal tests at the end call cli::run_search() directly, because a child behind a
 * pipe has no terminal as its output.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "client/database/tease_database_loader.hpp"
#include "client/database/tease_property.hpp"
#include "common/output/print/capturing_printer.hpp"
#include "common/util/file_io.hpp"
#include "support/recording_progress_display.hpp"
#include "tools/cli/cli_search.hpp"
#include "tools/mkcatalogue/catalogue_generator.hpp"
#include "tools/mkcatalogue/xz_compressor.hpp"

namespace torvix {
namespace {

// The status stays -1 when the pipe cannot be opened or the shell does not exit normally, so it
// cannot be mistaken for one of the tool's own statuses.
struct RunResult {
    int exit_status = -1;
    std::string out;
    std::string err;
};

// Inside single quotes the shell takes every character literally except the quote itself, which is
// therefore closed, escaped and reopened: it's becomes 'it'\''s'. An empty text becomes '', so it
// still arrives as an argument.
std::string shell_quoted(std::string_view text) {
    std::string quoted = "'";
    for (const char c : text) quoted += c == '\'' ? std::string{"'\\''"} : std::string(1, c);
    return quoted + "'";
}

// Splits at '\n' and drops whatever follows the last one: "a\n\nb\n" gives "a", "" and "b", but
// "a\nb" gives just "a". A '\r' before the newline stays in the line.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

// Runs the built tool on a small catalogue made once for the suite, and reads the same
// catalogue directly to know what the answers must be.
class TorvixCliTest : public ::testing::Test {
protected:
    // Googletest also calls this for each fixture derived from this one, so every such suite gets
    // a freshly generated catalogue under the same path, after the previous suite has removed its
    // own.
    static void SetUpTestSuite() {
        // One catalogue per process: the test runner may run the cases as parallel processes.
        directory_ = new std::filesystem::path(std::filesystem::temp_directory_path() /
                                               ("torvix_cli_test_" + std::to_string(getpid())));
        // A folder left behind by an earlier process with the same id would otherwise mix its
        // files and cache with the new ones.
        std::filesystem::remove_all(*directory_);
        mkcatalogue::CatalogueOptions options;
        options.tease_count = 40;
        options.max_pages = 4;
        options.out_dir = *directory_;
        CapturingPrinter progress;
        mkcatalogue::generate_catalogue(options, progress);
        testing::RecordingProgressDisplay display;
        // Must follow generate_catalogue(), which writes the file read here. The percentage
        // callback does nothing, as the loading progress is of no interest.
        teases_ = new std::vector<Tease>(load_teases_from_database_file(*directory_ / "torvix-teases.dat", display,
                                                                        PercentageSlice(0, 100, [](int) {})));
    }
    // The folder is removed before directory_ is deleted, because its path is read from there.
    static void TearDownTestSuite() {
        std::filesystem::remove_all(*directory_);
        delete teases_;
        delete directory_;
    }

    static RunResult run(const std::vector<std::string>& arguments) { return run_in(*directory_, arguments); }

    // The cache lies in the suite's folder even when the data directory is another one, so runs on
    // different catalogues share it. A test that depends on the state of the cache passes its own
    // to run_with_cache().
    static RunResult run_in(const std::filesystem::path& directory, const std::vector<std::string>& arguments) {
        return run_with_cache(directory, *directory_ / "cache", arguments);
    }

    // The catalogue snapshot goes to the cache folder given, never to the user's own.
    static RunResult run_with_cache(const std::filesystem::path& directory, const std::filesystem::path& cache_home,
                                    const std::vector<std::string>& arguments) {
        return run_program(std::filesystem::path(TORVIX_BINARY_DIR) / "torvix-cli", directory, directory, cache_home,
                           arguments);
    }

    // Runs a copy of the tool from the working directory given.
    static RunResult run_program(const std::filesystem::path& program, const std::filesystem::path& working_directory,
                                 const std::filesystem::path& directory, const std::filesystem::path& cache_home,
                                 const std::vector<std::string>& arguments) {
        // One file serves all runs and is overwritten by each, so it is read back before this
        // method returns. Runs within one process must therefore follow one another.
        const std::filesystem::path err_file = *directory_ / "stderr.txt";
        // The cache variable is set for this one command and leaves the test process unchanged.
        // The data directory is passed with -C because the working directory may be a different
        // one. Every path and argument is quoted, so blanks and characters such as '>' in a query
        // reach the tool unchanged.
        std::string command = "cd " + shell_quoted(working_directory.string()) +
                              " && XDG_CACHE_HOME=" + shell_quoted(cache_home.string()) + " " +
                              shell_quoted(program.string()) + " -C " + shell_quoted(directory.string());
        for (const std::string& argument : arguments) command += " " + shell_quoted(argument);
        command += " 2>" + shell_quoted(err_file.string());
        RunResult result;
        // The pipe carries standard output; standard error is redirected to the file, which keeps
        // the two streams apart.
        FILE* pipe = popen(command.c_str(), "r");
        if (pipe == nullptr) return result;
        char buffer[4096];
        // Reads to the end of the output before pclose() waits for the child, which could
        // otherwise block on a full pipe. Appending by length keeps zero bytes as well.
        for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) result.out.append(buffer, n);
        const int status = pclose(pipe);
        // The value from pclose() is a wait status, not the exit code, and has to be unpacked
        // first.
        result.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.err = try_read_file(err_file).value_or("");
        return result;
    }

    // The teases rated at least 4, newest first and then highest id first, as the tool sorts.
    static std::vector<const Tease*> well_rated_newest_first() {
        // The pointers lead into teases_ and are valid until the suite is torn down.
        std::vector<const Tease*> selected;
        for (const Tease& tease : *teases_) {
            if (tease.rating() >= 4.0) selected.push_back(&tease);
        }
        std::sort(selected.begin(), selected.end(), [](const Tease* a, const Tease* b) {
            if (a->date() != b->date()) return a->date() > b->date();
            return a->tease_id() > b->tease_id();
        });
        return selected;
    }

    // Returns the text between the first '#' and the next blank: in "#57 x" the hash is at 0 and
    // the blank at 3, so 3 - 0 - 1 = 2 characters, "57". Without a '#' the unsigned sums wrap
    // round and the whole line comes back, which makes the comparison fail with a readable value.
    static std::string id_column(const std::string& list_line) {
        const std::size_t hash = list_line.find('#');
        return list_line.substr(hash + 1, list_line.find(' ', hash) - hash - 1);
    }

    // Static because the suite's set-up and tear-down are static, and shared by the derived
    // fixtures.
    static inline std::filesystem::path* directory_ = nullptr;
    static inline std::vector<Tease>* teases_ = nullptr;
};

// An empty selection would let the loop pass without comparing anything, hence the first
// assertion.
TEST_F(TorvixCliTest, ListIsSortedNewestFirstAndOnStandardOutputOnly) {
    const auto expected = well_rated_newest_first();
    ASSERT_FALSE(expected.empty());
    const RunResult result = run({"rating >= 4"});
    EXPECT_EQ(result.exit_status, 0);
    const auto lines = lines_of(result.out);
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(id_column(lines[i]), std::to_string(expected[i]->tease_id())) << lines[i];
        // The index is right-aligned to three characters: "  1: " for the first line and " 10: "
        // for the tenth, five characters each. Two digits are enough for a catalogue of 40 teases.
        EXPECT_EQ(lines[i].substr(0, 5), (i + 1 < 10 ? "  " : " ") + std::to_string(i + 1) + ": ");
    }
    EXPECT_NE(result.err.find(" teases loaded ranging from "), std::string::npos) << "the loading log";
}

// The same query without -q writes the loading log there.
TEST_F(TorvixCliTest, QuietLeavesStandardErrorEmpty) {
    const RunResult result = run({"-q", "rating >= 4"});
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.err, "");
}

// At least three hits are needed, so that -n 2 really cuts something off.
TEST_F(TorvixCliTest, CountAndMaxResults) {
    const auto expected = well_rated_newest_first();
    ASSERT_GE(expected.size(), 3u);
    EXPECT_EQ(run({"-q", "-o", "count", "rating >= 4"}).out,
              std::to_string(expected.size()) + " teases, " + std::to_string(expected.size()) + " matches\n");
    const auto lines = lines_of(run({"-q", "-n", "2", "rating >= 4"}).out);
    ASSERT_EQ(lines.size(), 2u);
    // The second line is the second newest tease, which shows that the list is cut after sorting.
    EXPECT_EQ(id_column(lines[1]), std::to_string(expected[1]->tease_id()));
}

// Two rows and the header make three lines. The lines still end in '\r', as CSV rows end in "\r\n"
// and lines_of() splits at '\n'.
TEST_F(TorvixCliTest, CsvHasAHeaderAndARowPerSortedMatch) {
    const auto expected = well_rated_newest_first();
    ASSERT_GE(expected.size(), 2u);
    // The format is CSV's own whatever -f says.
    const RunResult result = run({"-q", "-o", "csv", "-f", "ansi", "-n", "2", "rating >= 4"});
    EXPECT_EQ(result.exit_status, 0);
    const auto lines = lines_of(result.out);
    ASSERT_EQ(lines.size(), 3u) << result.out;
    // Searching backwards from position 0 can match at the very start and nowhere else, so a
    // result of 0 means "begins with".
    EXPECT_EQ(lines[0].rfind("Index,Hits,TeaseId,Date,Rating,Type,TOTM,Tease Status,Title,", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("1,1," + std::to_string(expected[0]->tease_id()) + ",", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2].rfind("2,1," + std::to_string(expected[1]->tease_id()) + ",", 0), 0u) << lines[2];
    EXPECT_EQ(result.out.find('\x1B'), std::string::npos);
    EXPECT_NE(result.out.find("\r\n"), std::string::npos);
}

// The stable sort keeps the newest-first order among equal ratings. The given key thus decides
// first, and the default keys settle ties.
TEST_F(TorvixCliTest, SortKeysComeBeforeTheDefaults) {
    std::vector<const Tease*> expected = well_rated_newest_first();
    std::stable_sort(expected.begin(), expected.end(),
                     [](const Tease* a, const Tease* b) { return a->rating() < b->rating(); });
    const auto lines = lines_of(run({"-q", "-s", "rating:asc", "rating >= 4"}).out);
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(id_column(lines[i]), std::to_string(expected[i]->tease_id()));
}

// The output must begin with expected_start and contain expected_part anywhere. An absent_part
// that is not empty must not occur in it; most cases leave it out.
struct OutputCase {
    std::string name;
    std::vector<std::string> options;
    std::string expected_start;
    std::string expected_part;
    std::string absent_part = {};
};

// TorvixCliTest is already a googletest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class TorvixCliOutputTest : public TorvixCliTest, public ::testing::WithParamInterface<OutputCase> {};

TEST_P(TorvixCliOutputTest, WritesTheRequestedRendering) {
    // Every case shows two results, so a case can also check what separates them.
    std::vector<std::string> arguments{"-q", "-n", "2"};
    arguments.insert(arguments.end(), GetParam().options.begin(), GetParam().options.end());
    arguments.push_back("rating >= 4");
    const RunResult result = run(arguments);
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.out.rfind(GetParam().expected_start, 0), 0u) << result.out.substr(0, 200);
    EXPECT_NE(result.out.find(GetParam().expected_part), std::string::npos) << result.out.substr(0, 400);
    if (!GetParam().absent_part.empty()) {
        EXPECT_EQ(result.out.find(GetParam().absent_part), std::string::npos);
    }
}

// The second part of the Summary and SummaryHtml cases begins with a blank line, the separator
// between two results. NoHighlight still has colour resets, but not the underlined red code that
// ListAnsi expects around a hit. The case names become test names and must be unique and
// alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Outputs, TorvixCliOutputTest,
    ::testing::Values(
        OutputCase{"Summary", {"-o", "summary"}, "Index         1   Hits   1\n", "\n\nIndex         2"},
        OutputCase{"MatchingPlain", {"-o", "matching"}, "Index         1", "\nSummary\n"},
        OutputCase{"AllPlainWithPageRefs", {"-o", "all", "-r"}, "Index         1", "\nText\n-- Page: '"},
        OutputCase{"ListAnsi", {"-f", "ansi"}, "  1:   *1  ", "\x1B[4;31m"},
        OutputCase{"ListBBCode", {"-f", "bbcode"}, "[pre]  1:   *1  [url=", "[/pre]"},
        OutputCase{
            "ListHtml", {"-f", "html"}, "<div class=\"listTable\">\n", "<div class=\"totalMatches\">2 matches</div>"},
        OutputCase{"SummaryHtml", {"-f", "html", "-o", "summary"}, "<div id=\"summary", "\n\n<div id=\"summary"},
        OutputCase{"NoHighlight",
                   {"-f", "ansi", "--no-highlight", "-o", "summary"},
                   "\x1B[0mIndex   \x1B[0m",
                   "Rating  \x1B[0m",
                   "\x1B[4;31m"}),
    [](const auto& info) { return info.param.name; });

// The limit ends the search early but is no error: the three matches found are printed and the
// status is 0. The warning comes through in spite of -q, since the result is incomplete.
TEST_F(TorvixCliTest, ReachingTheMatchLimitWarnsOnStandardError) {
    const RunResult result = run({"-q", "-o", "count", "--max-matches", "3", "rating >= 0"});
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.out, "3 teases, 3 matches\n");
    const auto lines = lines_of(result.err);
    ASSERT_EQ(lines.size(), 3u) << result.err;
    EXPECT_EQ(lines[0], "Warning: Limit reached: Limit of 3 matching items was reached.");
    EXPECT_EQ(lines[1], "Search stopped with 3 matching items.");
    EXPECT_EQ(lines[2].rfind("Searched 3 of " + std::to_string(teases_->size()) + " teases (", 0), 0u) << lines[2];
}

// As with grep, finding nothing has a status of its own, apart from errors.
TEST_F(TorvixCliTest, NoMatchGivesExitStatusOne) {
    const RunResult result = run({"-q", "rating > 5"});
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.out, "");
}

// The query "rating >=" has nine characters, so nine blanks put the caret just behind its end,
// where the value is expected. For the empty query the second line is empty and the caret stands
// in the first column.
TEST_F(TorvixCliTest, InvalidQueryGivesStatusTextAndCaret) {
    const RunResult result = run({"-q", "rating >="});
    EXPECT_EQ(result.exit_status, 2);
    EXPECT_EQ(result.out, "");
    const auto lines = lines_of(result.err);
    ASSERT_EQ(lines.size(), 3u) << result.err;
    EXPECT_EQ(lines[0].rfind("Argument Error: ", 0), 0u);
    EXPECT_EQ(lines[1], "rating >=");
    EXPECT_EQ(lines[2], "         ^");
    EXPECT_EQ(run({"-q", ""}).err, "Infix Error: Unexpected end of input when expecting a query\n\n^\n");
}

// The options are refused before any search, so nothing reaches standard output.
TEST_F(TorvixCliTest, UnusableOptionsGiveExitStatusTwo) {
    const RunResult result = run({"--output", "pdf", "rating >= 4"});
    EXPECT_EQ(result.exit_status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find("Invalid output kind 'pdf'"), std::string::npos);
}

// Explaining prints the state of the query in place of search results; an empty suggestion still
// has its line.
TEST_F(TorvixCliTest, ExplainAValidQuery) {
    const RunResult result = run({"-q", "--explain", "title contains x"});
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.out, "Status: Okay\nExpansion: title contains x\nExpected: and , or \nSuggestion: \n");
}

// The explanation goes to standard output even for an invalid query, but the status is 2. Each
// word has its own colour, and a blank with a background colour of its own follows the end of the
// query. The fourth line, with the expected words, is not compared.
TEST_F(TorvixCliTest, ExplainAnInvalidQueryInColour) {
    const RunResult result = run({"-q", "--explain", "-f", "ansi", "title contains"});
    EXPECT_EQ(result.exit_status, 2);
    const auto lines = lines_of(result.out);
    ASSERT_EQ(lines.size(), 5u) << result.out;
    EXPECT_EQ(lines[0],
              "Query: \x1B[0m\x1B[38;2;255;255;255mtitle\x1B[0m \x1B[0m\x1B[38;2;255;255;136mcontains\x1B[0m"
              "\x1B[38;2;255;204;204;48;2;136;68;68;4m \x1B[0m");
    EXPECT_EQ(lines[1], "Status: Argument Error: Insufficient parameters, expecting plain text");
    EXPECT_EQ(lines[2], "Expansion: title contains");
    EXPECT_EQ(lines[4], "Suggestion: contains ");
}

// The page is written in addition to the normal list, and its total shows the three results that
// -n allows.
TEST_F(TorvixCliTest, SummaryPageIsWrittenBesideTheResults) {
    const std::filesystem::path page = *directory_ / "summary.html";
    const RunResult result = run({"-q", "-n", "3", "--summary-page", page.string(), "rating >= 4"});
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(lines_of(result.out).size(), 3u);
    const std::string html = try_read_file(page).value_or("");
    EXPECT_EQ(html.rfind("<!DOCTYPE html>\n", 0), 0u);
    EXPECT_NE(html.find(".summaryTable"), std::string::npos) << "the shipped style sheet is embedded";
    EXPECT_NE(html.find("<div class=\"totalMatches\">3 matches</div>"), std::string::npos);
    EXPECT_TRUE(html.ends_with(" </body>\n</html>\n"));
}

// The shipped style sheet is found from folders without it, wherever the tool lies: in the build
// tree, installed under a prefix, or copied with its resources into a folder of its own. The
// installed and copied sheets carry a mark of their own, to see that theirs was read.
TEST_F(TorvixCliTest, SummaryPageFindsTheShippedStyleSheetInEveryLayout) {
    const std::filesystem::path layouts = *directory_ / "layouts";
    const std::filesystem::path elsewhere = layouts / "elsewhere";
    std::filesystem::create_directories(elsewhere);
    // Adds the mark at the end of the sheet. If the sheet did not exist, the file would hold the
    // mark alone, and the later check for ".summaryTable" would fail.
    const auto mark_sheet = [](const std::filesystem::path& sheet, std::string_view mark) {
        write_file_atomically(sheet, try_read_file(sheet).value_or("") + "/* " + std::string{mark} + " */\n");
    };

    const std::filesystem::path prefix = layouts / "prefix";
    // The program and its resources are separate install components, and each call of cmake
    // --install is given one of them. Just the normal output is discarded, so error messages stay
    // visible.
    for (const char* component : {"torvix-cli", "resources"}) {
        const std::string install = shell_quoted(TORVIX_CMAKE_COMMAND) + " --install " +
                                    shell_quoted(TORVIX_BINARY_DIR) + " --prefix " + shell_quoted(prefix.string()) +
                                    " --component " + component + " >/dev/null";
        ASSERT_EQ(std::system(install.c_str()), 0) << install;
    }
    mark_sheet(prefix / "share/torvix/resources/default-light.css", "installed");

    const std::filesystem::path copied = layouts / "copied";
    // Creates the parent folder too, which the copy of the program below needs.
    std::filesystem::create_directories(copied / "resources");
    std::filesystem::copy_file(std::filesystem::path(TORVIX_BINARY_DIR) / "torvix-cli", copied / "torvix-cli");
    std::filesystem::copy_file(std::filesystem::path(TORVIX_SOURCE_DIR) / "resources/default-light.css",
                               copied / "resources/default-light.css");
    mark_sheet(copied / "resources/default-light.css", "copied");

    // The mark is the comment expected in the embedded sheet; it is empty for the build tree,
    // whose sheet is left unmarked.
    struct Layout {
        std::string name;
        std::filesystem::path program;
        std::string mark;
    };
    const std::vector<Layout> list_of_layouts{
        {"build tree", std::filesystem::path(TORVIX_BINARY_DIR) / "torvix-cli", ""},
        {"installed", prefix / "bin/torvix-cli", "/* installed */"},
        {"copied", copied / "torvix-cli", "/* copied */"},
    };
    for (const Layout& layout : list_of_layouts) {
        const std::filesystem::path page = layouts / "page.html";
        // Without this, a layout that writes no page would be checked against the page of the one
        // before.
        std::filesystem::remove(page);
        const RunResult result = run_program(layout.program, elsewhere, *directory_, *directory_ / "cache",
                                             {"-q", "-n", "2", "--summary-page", page.string(), "rating >= 4"});
        EXPECT_EQ(result.exit_status, 0) << layout.name << ": " << result.err;
        const std::string html = try_read_file(page).value_or("");
        EXPECT_NE(html.find(".summaryTable"), std::string::npos) << layout.name;
        // mark_sheet() ends the sheet with the mark and a newline, so the mark must stand directly
        // before the closing style tag. For the build tree just the newline and the tag are
        // required.
        EXPECT_NE(html.find(layout.mark + "\n  </style>"), std::string::npos) << layout.name;
    }
    std::filesystem::remove_all(layouts);
}

// Works on a copy of the catalogue in a folder of its own, so that the changed settings do not
// affect the other tests.
TEST_F(TorvixCliTest, AMissingStyleSheetIsOneErrorLineAndNoPage) {
    const std::filesystem::path page = *directory_ / "no-page.html";
    const std::filesystem::path config = *directory_ / "missing-sheet";
    std::filesystem::create_directories(config);
    std::filesystem::copy_file(*directory_ / "torvix-teases.dat", config / "torvix-teases.dat");
    std::filesystem::copy_file(*directory_ / "torvix-thumbs.dat", config / "torvix-thumbs.dat");
    // The settings as a first run writes them, then with a sheet that is nowhere.
    ASSERT_EQ(run_in(config, {"-q", "-o", "count", "rating >= 4"}).exit_status, 0);
    std::string settings = try_read_file(config / "user-config.json").value_or("");
    // The quotes belong to the search text, so the whole JSON string is replaced and the file
    // remains valid JSON.
    const std::size_t sheet = settings.find("\"default-light.css\"");
    ASSERT_NE(sheet, std::string::npos) << settings;
    settings.replace(sheet, std::string_view("\"default-light.css\"").size(), "\"nowhere.css\"");
    write_file_atomically(config / "user-config.json", settings);
    const RunResult result = run_in(config, {"-q", "--summary-page", page.string(), "rating >= 4"});
    EXPECT_EQ(result.exit_status, 2) << result.err;
    // The relative name from the settings is reported under the data directory. Comparing the
    // whole text also proves that no second line follows, and that -q does not silence errors.
    EXPECT_EQ(result.err, "Error: Failed to load CSS file '" + (config / "nowhere.css").string() +
                              "': No such file or directory\n");
    EXPECT_FALSE(std::filesystem::exists(page));
    std::filesystem::remove_all(config);
}

// A negated condition matches without marking any text, so it adds nothing towards the limit and
// every tease is listed. A rating condition has a span to mark, so its first match already reaches
// the limit of 0 and no result is left.
TEST_F(TorvixCliTest, AMatchLimitOfZeroStillListsMatchesWithoutSpans) {
    const RunResult result = run({"-q", "--max-matches", "0", "not text contains zzz"});
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(lines_of(result.out).size(), teases_->size());
    EXPECT_EQ(result.err, "");
    const RunResult spans = run({"-q", "--max-matches", "0", "rating >= 0"});
    EXPECT_EQ(spans.exit_status, 1) << "the first match with a span reaches the limit";
    EXPECT_NE(spans.err.find("Warning: Limit reached: Limit of 0 matching items was reached."), std::string::npos);
}

// A directory of its own holding a tease database made of the given tease members.
class OwnCatalogue {
public:
    // The name keeps folders of one process apart, the process id those of parallel processes.
    // Names come from the test cases and must be usable as file names.
    explicit OwnCatalogue(const std::string& name) {
        path_ = std::filesystem::temp_directory_path() / ("torvix_cli_test_" + name + "_" + std::to_string(getpid()));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~OwnCatalogue() { std::filesystem::remove_all(path_); }
    // A copy would remove the folder while the original still uses it.
    OwnCatalogue(const OwnCatalogue&) = delete;
    OwnCatalogue& operator=(const OwnCatalogue&) = delete;

    // Takes the bytes as they are, so a test can write a broken database. The temporary stream is
    // closed at the end of the statement, before the tool is started.
    void write_database_bytes(std::string_view bytes) const {
        std::ofstream(path_ / "torvix-teases.dat", std::ios::binary) << bytes;
    }
    // Wraps the members in a database of format 7 with a single author, number 3, so the teases
    // given should have "aid": 3. An empty text gives a valid database without teases.
    void write_teases(std::string_view teases_json) const {
        const std::string json =
            R"({"fmt": 7, "ats": {"3": {"anm": "Author"}}, "tss": {)" + std::string{teases_json} + "}}";
        write_database_bytes(mkcatalogue::compress_xz(json, 1, 1));
    }
    [[nodiscard]] const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Having no file differs from having an empty one, hence the optional. The error_start is the text
// that follows "Error: ".
struct LoadFailureCase {
    std::string name;
    std::optional<std::string> database_bytes;  // none: no file
    std::string error_start;
};

class TorvixCliLoadFailureTest : public TorvixCliTest, public ::testing::WithParamInterface<LoadFailureCase> {};

// The query would match the teases of any catalogue without "zzz", but the load error decides the
// status: 2, not the 1 of a search without matches.
TEST_P(TorvixCliLoadFailureTest, ExitsWithStatusTwoAndTheErrorLine) {
    const OwnCatalogue catalogue(GetParam().name);
    if (GetParam().database_bytes) catalogue.write_database_bytes(*GetParam().database_bytes);
    const RunResult result = run_in(catalogue.path(), {"-q", "not text contains zzz"});
    EXPECT_EQ(result.exit_status, 2);
    EXPECT_EQ(result.out, "");
    const auto lines = lines_of(result.err);
    ASSERT_EQ(lines.size(), 1u) << result.err;
    EXPECT_EQ(lines[0].rfind("Error: " + GetParam().error_start, 0), 0u) << lines[0];
}

// Each case gets one stage further than the one before: no file, a file that is not compressed, a
// good archive with JSON cut short, and good JSON whose format is 6 where 7 is expected.
INSTANTIATE_TEST_SUITE_P(
    Files, TorvixCliLoadFailureTest,
    ::testing::Values(LoadFailureCase{"Missing", std::nullopt, "File access error: "},
                      LoadFailureCase{"NotCompressed", "{\"fmt\": 7}", "Unpack failed: "},
                      LoadFailureCase{"NotJson", mkcatalogue::compress_xz("{\"fmt\": 7,", 1, 1), "JSON decode error: "},
                      LoadFailureCase{"WrongFormat",
                                      mkcatalogue::compress_xz(R"({"fmt": 6, "ats": {}, "tss": {}})", 1, 1),
                                      "Database has format '6'"}),
    [](const auto& info) { return info.param.name; });

TEST_F(TorvixCliTest, SecondRunLoadsTheSnapshotAndAnswersTheSame) {
    // A cache folder of its own, because earlier runs may already have left a snapshot in the
    // shared one, and the first run here must find none.
    const std::filesystem::path cache_home = *directory_ / "cache_of_second_run";
    const std::vector<std::string> query{"-o", "summary", "text contains the or rating >= 4"};
    const RunResult first = run_with_cache(*directory_, cache_home, query);
    // The log tells which source was used, so these runs leave out -q: the first reads the
    // database, the second the snapshot.
    EXPECT_NE(first.err.find("' not used: not found\nLoad database\n  Read "), std::string::npos) << first.err;
    const RunResult second = run_with_cache(*directory_, cache_home, query);
    EXPECT_NE(second.err.find("\nLoad database\n  Snapshot : "), std::string::npos) << second.err;
    EXPECT_EQ(second.err.find("not used"), std::string::npos) << second.err;
    EXPECT_EQ(second.exit_status, first.exit_status);
    EXPECT_EQ(second.out, first.out);
    // Two empty outputs would also be equal and prove nothing.
    EXPECT_FALSE(first.out.empty());
}

// A plain file in place of the folder makes the writing fail whatever rights the user has, which
// changed permissions would not do for root.
TEST_F(TorvixCliTest, UnwritableCacheCostsOnlyAWarning) {
    const std::filesystem::path in_the_way = *directory_ / "cache_in_the_way";
    std::ofstream(in_the_way) << "a file where the cache folder should be";
    const std::vector<std::string> query{"rating >= 4"};
    const RunResult result = run_with_cache(*directory_, in_the_way, query);
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.out, run(query).out);
    EXPECT_NE(result.err.find("Warning: Unable to write the catalogue snapshot: "), std::string::npos) << result.err;
    // Unlike the warning about the match limit, this one is silenced by -q, as the results are
    // complete.
    EXPECT_EQ(run_with_cache(*directory_, in_the_way, {"-q", "rating >= 4"}).err, "") << "quiet is quiet";
}

// Only the catalogue's own errors count: settings that fall back to their defaults do not.
TEST_F(TorvixCliTest, AnEmptyCatalogueIsNoLoadFailure) {
    const OwnCatalogue catalogue("empty");
    catalogue.write_teases("");
    // The cut-off settings cause an error line, yet the status is 1, for no match, and not 2.
    std::ofstream(catalogue.path() / "user-config.json") << "{";
    const RunResult result = run_in(catalogue.path(), {"-q", "not text contains zzz"});
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.err.rfind("Error: ", 0), 0u) << result.err;
}

// The page text is put into a JSON string and the pattern between single quotes in a query, both
// unescaped, so neither may contain characters that need escaping there.
struct TooComplexCase {
    std::string name;
    std::string page_text;
    std::string pattern;
};

class TorvixCliTooComplexTest : public TorvixCliTest, public ::testing::WithParamInterface<TooComplexCase> {};

TEST_P(TorvixCliTooComplexTest, EndsTheSearchWithStatusTwoAndTheErrorLine) {
    const OwnCatalogue catalogue(GetParam().name);
    catalogue.write_teases(R"("1": {"typ": 0, "dat": "2012-01-01", "aid": 3, "ttl": "t",)"
                           R"( "pgs": [{"ref": "p", "txt": ")" + GetParam().page_text + R"("}]})");
    // Each page text has exactly one "c". Finding it first shows that the failure below comes from
    // the pattern and not from the catalogue.
    const RunResult found = run_in(catalogue.path(), {"-q", "-o", "count", "text contains c"});
    EXPECT_EQ(found.out, "1 teases, 1 matches\n") << "the page is searchable";
    const RunResult result = run_in(catalogue.path(), {"-q", "text matches '" + GetParam().pattern + "'"});
    EXPECT_EQ(result.exit_status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "Error: Regular expression is too complex to search '" + GetParam().pattern + "'\n");
}

// Both patterns make a backtracking matcher try a huge number of ways. In the first, each of 40
// letters can match by either alternative, up to 2^40 combinations before the blank rules them
// out. In the second, the run of 2000 letters can be split between the nested repeats in countless
// ways, and the "!" keeps each from reaching the end.
INSTANTIATE_TEST_SUITE_P(
    Patterns, TorvixCliTooComplexTest,
    ::testing::Values(TooComplexCase{"Alternatives", std::string(40, 'a') + " c", "(a|a)*c"},
                      TooComplexCase{"NestedRepeats", "c " + std::string(2000, 'w') + "!", "(\\w+\\s?)+$"}),
    [](const auto& info) { return info.param.name; });

// Whether standard output is a terminal is handed in, so the terminal's rendering is tested here.
struct TerminalCase {
    std::string name;
    std::string format;
    bool out_is_terminal;
    std::string expected_title;
    std::string expected_page;
};

// Points the user's cache at a folder of the test's own while it lives, for the tool run in-process.
class CacheHomeOverride {
public:
    // Copies the old value before setenv(), which may invalidate the pointer from getenv(). This
    // changes the environment of the test process itself, unlike run_program(), which sets the
    // variable for its child.
    explicit CacheHomeOverride(const std::filesystem::path& cache_home) {
        if (const char* value = std::getenv("XDG_CACHE_HOME")) old_value_ = value;
        setenv("XDG_CACHE_HOME", cache_home.c_str(), 1);
    }
    // The optional tells a variable that was not set from one that was empty, so either state is
    // restored exactly.
    ~CacheHomeOverride() {
        if (old_value_) {
            setenv("XDG_CACHE_HOME", old_value_->c_str(), 1);
        } else {
            unsetenv("XDG_CACHE_HOME");
        }
    }
    CacheHomeOverride(const CacheHomeOverride&) = delete;
    CacheHomeOverride& operator=(const CacheHomeOverride&) = delete;

private:
    std::optional<std::string> old_value_;
};

// Does not derive from TorvixCliTest, as it needs neither the generated catalogue nor the built
// program.
class TorvixCliTerminalTest : public ::testing::TestWithParam<TerminalCase> {};

TEST_P(TorvixCliTerminalTest, ControlCharactersOfTheCatalogue) {
    const OwnCatalogue catalogue("terminal_" + GetParam().name);
    catalogue.write_teases(
        R"("1": {"typ": 0, "dat": "2012-01-01", "aid": 3, "ttl": "A\u001b[2JB\u0007C\u007fD\u009bE",)"
        R"( "pgs": [{"ref": "p", "txt": "one\ttwo\r\nthree"}]})");
    // Declared after the catalogue and so destroyed before it: the variable is restored first,
    // then the folder that holds the cache is removed.
    const CacheHomeOverride cache_home(catalogue.path() / "cache");
    cli::CliOptions options;
    options.data_dir = catalogue.path();
    options.quiet = true;
    options.output = cli::OutputKind::ALL;
    options.format = GetParam().format;
    options.query = "not title contains zzz";
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(cli::run_search(options, out, err, cli::OutputTerminals{GetParam().out_is_terminal, false}), 0)
        << err.str();
    EXPECT_NE(out.str().find(GetParam().expected_title), std::string::npos) << out.str();
    EXPECT_NE(out.str().find(GetParam().expected_page), std::string::npos) << out.str();
}

// The replacement character, expected wherever a terminal is shown a mark instead of a control
// character.
const std::string SHOWN = "\uFFFD";

// On a terminal, plain and BBCode replace control characters but keep tabs and newlines; the '\r'
// counts as one to replace. Plain output to a file keeps the bytes, while ANSI drops them in both
// cases. Literals such as "\x07" "C" are split because C is a hexadecimal digit and would
// otherwise become part of the escape.
INSTANTIATE_TEST_SUITE_P(
    Outputs, TorvixCliTerminalTest,
    ::testing::Values(
        TerminalCase{"PlainOnATerminalShowsThem", "plain", true,
                     "'A" + SHOWN + "[2JB" + SHOWN + "C" + SHOWN + "D" + SHOWN + "E'",
                     "\none\ttwo" + SHOWN + "\nthree\n"},
        TerminalCase{"PlainToAFileKeepsTheBytes", "plain", false, "'A\x1B[2JB\x07" "C\x7F" "D\u009B" "E'",
                     "\none\ttwo\r\nthree\n"},
        TerminalCase{"BBCodeOnATerminalShowsThem", "bbcode", true, "'A" + SHOWN + "[[i][/i]2JB" + SHOWN, "two" + SHOWN},
        TerminalCase{"AnsiLeavesThemOut", "ansi", true, "'A[2JBCDE'", "\none\ttwo\nthree\n"},
        TerminalCase{"AnsiToAFileLeavesThemOutToo", "ansi", false, "'A[2JBCDE'", "\none\ttwo\nthree\n"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace torvix
