/*
 * Turns the command line into one of three results: the options, a request for help, or an error
 * text. parse_cli_command_line walks the arguments once through ArgumentReader, sorting them into
 * query words and options, and stops at the first error. Small parsers turn option values into
 * typed ones and return nothing for bad input, which the caller words as a message. A missing or
 * unwanted value is instead noted in the reader's error field, which is checked after each option.
 * The query words are joined only at the end.
 */
#include "tools/cli/cli_options.hpp"

#include <array>
#include <charconv>

namespace torvix::cli {

// The defaults, key names and sort directions quoted here are plain text, so a change to the
// parser, SORT_KEY_NAMES or the default width has to be repeated here.
const char* const CLI_HELP =
    "Usage: torvix-cli [OPTIONS] [--] QUERY\n"
    "Searches the tease catalogue with a query and writes the results to standard output.\n"
    "\n"
    "  -C, --data-dir DIR       directory of the catalogue and the user's files (default .)\n"
    "  -q, --quiet              write only errors of the loading log (standard error)\n"
    "  -o, --output KIND        list (default), summary, matching, all, count, or csv (RFC 4180,\n"
    "                           a row per match with the result table's columns; no format)\n"
    "  -f, --format FORMAT      plain (default), ansi, bbcode or html\n"
    "      --no-highlight       do not mark the matched text\n"
    "  -a, --abbreviate[=WIDTH] abbreviate page text around the matches (width 40)\n"
    "  -r, --page-refs          name the page in page separators\n"
    "  -s, --sort KEY[:asc|:desc]\n"
    "                           sort by KEY, repeatable, first given first; KEY is one of hits,\n"
    "                           teaseId, date, rating, type, totm, status, title, authorStatus,\n"
    "                           author, authorId, words, images, uniqueImages, audio, uniqueAudio;\n"
    "                           title and author sort ascending by default, the others descending.\n"
    "                           Date descending, then tease id descending, always follow.\n"
    "  -n, --max-results N      write only the first N sorted matches (count counts those)\n"
    "      --max-matches N      stop the search at N matching items (default 10,000,000)\n"
    "      --summary-page FILE  also write the HTML summary page of the first 100 matches\n"
    "      --explain            do not search: show how the query reads (status, expansion,\n"
    "                           expected words, suggestions); with -f ansi also the coloured query\n"
    "  -h, --help               show this text\n"
    "\n"
    "\n"
    "Results written to a terminal show control characters as U+FFFD (the ANSI format leaves\n"
    "them out); files and pipes get the text unchanged.\n"
    "\n"
    "Exit status: 0 when a tease matched, 1 when none did, 2 for invalid options or an invalid\n"
    "query, a catalogue that could not be loaded, or a search that could not be completed (such\n"
    "as a regular expression too complex to search), each with its error line.\n";

namespace {

struct SortKeyName {
    std::string_view name;
    const ISortKey* key;
    // The direction used when the key is given without ":asc" or ":desc".
    bool first_click_is_ascending;
};

const std::array<SortKeyName, 16> SORT_KEY_NAMES{{
    {"hits", &MATCH_COUNT_SORT_KEY, false},
    {"teaseId", &TEASE_ID_SORT_KEY, false},
    {"date", &DATE_SORT_KEY, false},
    {"rating", &RATING_SORT_KEY, false},
    {"type", &TYPE_SORT_KEY, false},
    {"totm", &TOTM_SORT_KEY, false},
    {"status", &TEASE_STATUS_SORT_KEY, false},
    {"title", &TITLE_SORT_KEY, true},
    {"authorStatus", &AUTHOR_STATUS_SORT_KEY, false},
    {"author", &AUTHOR_NAME_SORT_KEY, true},
    {"authorId", &AUTHOR_ID_SORT_KEY, false},
    {"words", &WORDS_SORT_KEY, false},
    {"images", &IMAGES_SORT_KEY, false},
    {"uniqueImages", &UNIQUE_IMAGES_SORT_KEY, false},
    {"audio", &AUDIO_SORT_KEY, false},
    {"uniqueAudio", &UNIQUE_AUDIO_SORT_KEY, false},
}};

// The whole text must be one number of at least the minimum.
template <typename T>
std::optional<T> try_parse_number(std::string_view text, T minimum) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it can't use, so "12x" is caught by the end check.
    // Empty text, a leading space or a plus sign give an error, and so does a number too large for
    // T.
    if (error != std::errc{} || end != text.data() + text.size() || value < minimum) return std::nullopt;
    return value;
}

// Names must match exactly, including case.
std::optional<OutputKind> try_parse_output(std::string_view text) {
    if (text == "list") return OutputKind::LIST;
    if (text == "summary") return OutputKind::SUMMARY;
    if (text == "matching") return OutputKind::MATCHING;
    if (text == "all") return OutputKind::ALL;
    if (text == "count") return OutputKind::COUNT;
    if (text == "csv") return OutputKind::CSV;
    return std::nullopt;
}

// Walks the arguments, giving each option its value from "--name=value", "-xvalue" or the
// next argument.
class ArgumentReader {
public:
    // The arguments are borrowed and must outlive the reader.
    explicit ArgumentReader(const std::vector<std::string>& arguments) : arguments_(arguments) {}

    [[nodiscard]] bool at_end() const { return position_ >= arguments_.size(); }
    // Must not be called at the end; the parser's loop and value_after check at_end() first.
    const std::string& next() { return arguments_[position_++]; }
    // Takes the next argument whatever it looks like, even one that starts with a dash: "-o -q"
    // reads "-q" as the output kind, which is then refused.
    std::optional<std::string> value_after(std::string_view option) {
        if (at_end()) {
            error = "Option '" + std::string{option} + "' needs a value";
            return std::nullopt;
        }
        return next();
    }

    std::string error;

private:
    const std::vector<std::string>& arguments_;
    std::size_t position_ = 0;
};

}  // namespace

std::optional<OrderedSortKey> try_parse_sort_key(std::string_view text) {
    const std::size_t colon = text.find(':');
    // Without a colon the position is npos and substr returns the whole text. For "date:asc" the
    // name is "date" and the direction "asc"; "date:" has an empty direction and is refused.
    const std::string_view name = text.substr(0, colon);
    std::optional<bool> is_ascending;
    if (colon != std::string_view::npos) {
        const std::string_view direction = text.substr(colon + 1);
        if (direction == "asc") {
            is_ascending = true;
        } else if (direction == "desc") {
            is_ascending = false;
        } else {
            return std::nullopt;
        }
    }
    for (const SortKeyName& entry : SORT_KEY_NAMES) {
        if (entry.name == name)
            return OrderedSortKey(*entry.key, is_ascending.value_or(entry.first_click_is_ascending));
    }
    return std::nullopt;
}

CliCommand parse_cli_command_line(const std::vector<std::string>& arguments) {
    CliOptions options;
    std::vector<std::string> query_words;
    ArgumentReader reader(arguments);
    bool only_query_follows = false;
    while (!reader.at_end()) {
        const std::string argument = reader.next();
        // Query words may stand between options: "cat -q dog" searches for "cat dog". A lone "-"
        // is a word, and so is an empty argument, which must be tested before its first character
        // is read. A word that starts with a dash needs "--" before it.
        if (only_query_follows || argument == "-" || argument.empty() || argument[0] != '-') {
            query_words.push_back(argument);
            continue;
        }
        if (argument == "--") {
            only_query_follows = true;
            continue;
        }
        // Split "--name=value" and "-xvalue" into the option and its attached value.
        std::string option = argument;
        std::optional<std::string> attached;
        if (argument.starts_with("--")) {
            // Only the first equals sign splits, so "--data-dir=a=b" has the value "a=b".
            // "--data-dir=" attaches an empty value, which differs from attaching none.
            if (const std::size_t equals = argument.find('='); equals != std::string::npos) {
                option = argument.substr(0, equals);
                attached = argument.substr(equals + 1);
            }
        } else if (argument.size() > 2) {
            // Everything after the letter is the value: "-n5" means 5, while "-f=ansi" has the
            // value "=ansi" and is refused. Short options therefore can't be bundled: "-qr" is an
            // error, because -q takes no value.
            option = argument.substr(0, 2);
            attached = argument.substr(2);
        }
        // An attached value wins, and the next argument is then left for the loop. When there is
        // neither, the result is empty and the reader's error is set, so the branches below simply
        // do nothing.
        const auto value = [&]() -> std::optional<std::string> {
            return attached ? attached : reader.value_after(option);
        };
        // Returns true when the option stands alone. Otherwise it records the error, and the check
        // at the end of the loop returns it.
        const auto no_value = [&]() {
            if (attached) reader.error = "Option '" + option + "' takes no value";
            return !attached;
        };
        const auto invalid = [&](std::string_view what, std::string_view text) {
            return "Invalid " + std::string{what} + " '" + std::string{text} + "'";
        };

        if (option == "-h" || option == "--help") {
            // Help ends the parsing at once, so later arguments are not checked, but an error in
            // an earlier one has already been returned.
            if (no_value()) return ShowHelp{};
        } else if (option == "-C" || option == "--data-dir") {
            if (const auto text = value()) options.data_dir = *text;
        } else if (option == "-q" || option == "--quiet") {
            options.quiet = no_value();
        } else if (option == "-o" || option == "--output") {
            if (const auto text = value()) {
                const auto kind = try_parse_output(*text);
                if (!kind) return invalid("output kind", *text);
                options.output = *kind;
            }
        } else if (option == "-f" || option == "--format") {
            if (const auto text = value()) {
                if (*text != "plain" && *text != "ansi" && *text != "bbcode" && *text != "html") {
                    return invalid("format", *text);
                }
                options.format = *text;
            }
        } else if (option == "--no-highlight") {
            if (no_value()) options.use_highlighting = false;
        } else if (option == "-a" || option == "--abbreviate") {
            // The width is optional and so read only when attached. In "-a 30" the 30 becomes a
            // query word; "-a30" or "--abbreviate=30" sets the width.
            options.ellipsis_max_width = DEFAULT_ABBREVIATION_WIDTH;
            if (attached) {
                const auto width = try_parse_number<int>(*attached, 0);
                if (!width) return invalid("width", *attached);
                options.ellipsis_max_width = *width;
            }
        } else if (option == "-r" || option == "--page-refs") {
            if (no_value()) options.show_page_refs = true;
        } else if (option == "-s" || option == "--sort") {
            if (const auto text = value()) {
                const auto key = try_parse_sort_key(*text);
                if (!key) return invalid("sort key", *text);
                // Appending keeps the order of the command line, in which the first key given
                // ranks first.
                options.list_of_sort_keys.push_back(*key);
            }
        } else if (option == "-n" || option == "--max-results") {
            if (const auto text = value()) {
                const auto count = try_parse_number<std::int64_t>(*text, 0);
                if (!count) return invalid("number of results", *text);
                options.max_results = *count;
            }
        } else if (option == "--max-matches") {
            if (const auto text = value()) {
                // 0 is a limit like any other: matches without spans never reach it.
                const auto count = try_parse_number<std::int64_t>(*text, 0);
                if (!count) return invalid("number of matches", *text);
                options.max_matches = *count;
            }
        } else if (option == "--summary-page") {
            if (const auto text = value()) options.summary_page = *text;
        } else if (option == "--explain") {
            if (no_value()) options.explain = true;
        } else {
            return "Unknown option '" + argument + "'";
        }
        // Tested once per option, so that no branch needs its own handling of a missing or
        // unwanted value.
        if (!reader.error.empty()) return reader.error;
    }
    // Counts words, not characters: a single empty argument passes and gives an empty query.
    if (query_words.empty()) return std::string{"No query given"};
    // The shell has already split the words, so they are rejoined with one space each; spacing
    // inside a quoted argument is kept.
    for (std::size_t i = 0; i < query_words.size(); ++i) {
        if (i > 0) options.query += ' ';
        options.query += query_words[i];
    }
    return options;
}

}  // namespace torvix::cli
