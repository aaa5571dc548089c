/*
 * Turns lists of command line words into a CliCommand and checks which of its three alternatives
 * comes back: CliOptions, ShowHelp or a string holding the error. The tests of good command lines
 * go through parsed(), which unwraps the options and reports an error text as a test failure. Sort
 * key names are also tried directly with try_parse_sort_key(), since each column brings a
 * direction of its own. Refused command lines and help requests call parse_cli_command_line()
 * themselves, because parsed() would hide which alternative they gave.
 */
#include "tools/cli/cli_options.hpp"

#include <gtest/gtest.h>

namespace torvix::cli {
namespace {

// An error text is recorded with ADD_FAILURE, which does not stop the test, and default options
// are returned so that the caller's expectations still run. A help request also comes back as
// default options, but without a failure.
CliOptions parsed(const std::vector<std::string>& arguments) {
    const CliCommand command = parse_cli_command_line(arguments);
    if (const auto* error = std::get_if<std::string>(&command)) ADD_FAILURE() << *error;
    return std::holds_alternative<CliOptions>(command) ? std::get<CliOptions>(command) : CliOptions{};
}

// The three separate words are joined with single blanks into one query, so a query needs no shell
// quotes. An unset max_results is an empty optional, whereas max_matches has a number even by
// default.
TEST(CliOptionsTest, DefaultsWithOnlyAQuery) {
    const CliOptions options = parsed({"title", "contains", "cat"});
    EXPECT_EQ(options.query, "title contains cat");
    EXPECT_EQ(options.data_dir, ".");
    EXPECT_EQ(options.output, OutputKind::LIST);
    EXPECT_EQ(options.format, "plain");
    EXPECT_TRUE(options.use_highlighting);
    EXPECT_FALSE(options.ellipsis_max_width);
    EXPECT_FALSE(options.show_page_refs);
    EXPECT_TRUE(options.list_of_sort_keys.empty());
    EXPECT_FALSE(options.max_results);
    EXPECT_EQ(options.max_matches, 10'000'000);
    EXPECT_FALSE(options.summary_page);
    EXPECT_FALSE(options.explain);
    EXPECT_FALSE(options.quiet);
}

// Mixes the ways to give a value: detached after a short option (-C data), attached to it (-n3),
// after an equals sign (--output=summary) and detached after a long option (--max-matches 50).
TEST(CliOptionsTest, ReadsEveryOptionInItsForms) {
    const CliOptions options = parsed({"-C",
                                       "data",
                                       "-q",
                                       "--output=summary",
                                       "-f",
                                       "bbcode",
                                       "--no-highlight",
                                       "-a",
                                       "-r",
                                       "-s",
                                       "title",
                                       "--sort",
                                       "hits:asc",
                                       "-n3",
                                       "--max-matches",
                                       "50",
                                       "--summary-page",
                                       "out.html",
                                       "--explain",
                                       "--",
                                       "-rating",
                                       ">=",
                                       "4"});
    EXPECT_EQ(options.data_dir, "data");
    EXPECT_TRUE(options.quiet);
    EXPECT_EQ(options.output, OutputKind::SUMMARY);
    EXPECT_EQ(options.format, "bbcode");
    EXPECT_FALSE(options.use_highlighting);
    // A bare -a turns abbreviation on with a width of 40.
    EXPECT_EQ(options.ellipsis_max_width, 40);
    EXPECT_TRUE(options.show_page_refs);
    ASSERT_EQ(options.list_of_sort_keys.size(), 2u);
    // Sort keys are compared by address: the parsed key must refer to the very same global object.
    // The two keys keep their order on the command line, and ":asc" turns round hits, which sorts
    // descending when no direction is given.
    EXPECT_EQ(&options.list_of_sort_keys[0].original_sort_key(), &TITLE_SORT_KEY);
    EXPECT_TRUE(options.list_of_sort_keys[0].is_ascending());
    EXPECT_EQ(&options.list_of_sort_keys[1].original_sort_key(), &MATCH_COUNT_SORT_KEY);
    EXPECT_TRUE(options.list_of_sort_keys[1].is_ascending());
    EXPECT_EQ(options.max_results, 3);
    EXPECT_EQ(options.max_matches, 50);
    EXPECT_EQ(options.summary_page, std::filesystem::path("out.html"));
    EXPECT_TRUE(options.explain);
    // The "--" ends the options, so "-rating" is taken as the first word of the query and not as a
    // cluster of short options.
    EXPECT_EQ(options.query, "-rating >= 4");
}

// Zero must survive as a number and not fall back to the default of 10'000'000, in the detached
// and in the attached form.
TEST(CliOptionsTest, MatchLimitOfZeroIsALimit) {
    EXPECT_EQ(parsed({"--max-matches", "0", "q"}).max_matches, 0);
    EXPECT_EQ(parsed({"--max-matches=0", "q"}).max_matches, 0);
}

// The width is optional, so it counts only when attached: "-a7" gives 7, but in "-a 7" the 7 is
// left over and becomes the query.
TEST(CliOptionsTest, AbbreviationWidthIsAttached) {
    EXPECT_EQ(parsed({"--abbreviate=12", "q"}).ellipsis_max_width, 12);
    EXPECT_EQ(parsed({"-a7", "q"}).ellipsis_max_width, 7);
    EXPECT_EQ(parsed({"-a", "7"}).query, "7") << "a detached word is the query";
}

// The key points to one of the global sort keys, which the test compares by address; is_ascending
// is the direction expected after parsing.
struct SortKeyCase {
    std::string text;
    const ISortKey* key;
    bool is_ascending;
};

class SortKeyParseTest : public ::testing::TestWithParam<SortKeyCase> {};

// Without a suffix the key's own first direction applies; ":asc" or ":desc" replaces it.
TEST_P(SortKeyParseTest, UsesTheColumnsFirstClickDirection) {
    const auto key = try_parse_sort_key(GetParam().text);
    ASSERT_TRUE(key);
    EXPECT_EQ(&key->original_sort_key(), GetParam().key);
    EXPECT_EQ(key->is_ascending(), GetParam().is_ascending);
}

// Title and author start ascending, the other columns descending. The last two cases reverse one
// of each sort: "title:desc" and "date:asc".
INSTANTIATE_TEST_SUITE_P(
    Keys, SortKeyParseTest,
    ::testing::Values(
        SortKeyCase{"hits", &MATCH_COUNT_SORT_KEY, false}, SortKeyCase{"teaseId", &TEASE_ID_SORT_KEY, false},
        SortKeyCase{"date", &DATE_SORT_KEY, false}, SortKeyCase{"rating", &RATING_SORT_KEY, false},
        SortKeyCase{"type", &TYPE_SORT_KEY, false}, SortKeyCase{"totm", &TOTM_SORT_KEY, false},
        SortKeyCase{"status", &TEASE_STATUS_SORT_KEY, false}, SortKeyCase{"title", &TITLE_SORT_KEY, true},
        SortKeyCase{"authorStatus", &AUTHOR_STATUS_SORT_KEY, false}, SortKeyCase{"author", &AUTHOR_NAME_SORT_KEY, true},
        SortKeyCase{"authorId", &AUTHOR_ID_SORT_KEY, false}, SortKeyCase{"words", &WORDS_SORT_KEY, false},
        SortKeyCase{"images", &IMAGES_SORT_KEY, false}, SortKeyCase{"uniqueImages", &UNIQUE_IMAGES_SORT_KEY, false},
        SortKeyCase{"audio", &AUDIO_SORT_KEY, false}, SortKeyCase{"uniqueAudio", &UNIQUE_AUDIO_SORT_KEY, false},
        SortKeyCase{"title:desc", &TITLE_SORT_KEY, false}, SortKeyCase{"date:asc", &DATE_SORT_KEY, true}));

// Covers an empty command line, unknown values and options, negative or non-numeric numbers, an
// option at the end without its value (-C), and a flag that is given a value (--explain=yes).
TEST(CliOptionsTest, UnusableCommandLinesAreRefused) {
    const std::vector<std::vector<std::string>> cases{
        {},
        {"-o", "table", "q"},
        {"-f", "rtf", "q"},
        {"-s", "colour", "q"},
        {"-s", "title:up", "q"},
        {"-n", "-1", "q"},
        {"--max-matches", "-1", "q"},
        {"--abbreviate=x", "q"},
        {"--frobnicate", "q"},
        {"q", "-C"},
        {"--explain=yes", "q"},
    };
    for (const auto& arguments : cases) {
        const CliCommand command = parse_cli_command_line(arguments);
        EXPECT_TRUE(std::holds_alternative<std::string>(command)) << ::testing::PrintToString(arguments);
    }
    // Help is an alternative of its own, neither options nor an error, and it wins even after a
    // query word.
    EXPECT_TRUE(std::holds_alternative<ShowHelp>(parse_cli_command_line({"--help"})));
    EXPECT_TRUE(std::holds_alternative<ShowHelp>(parse_cli_command_line({"q", "-h"})));
}

}  // namespace
}  // namespace torvix::cli
