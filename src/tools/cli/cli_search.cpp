/*
 * Carries out one command-line search from loading to exit status. run_search loads the data set,
 * then search checks the query text, executes it, sorts and trims the matches and hands them to
 * the formatter chosen by name; the optional HTML page follows from the same trimmed list. The
 * formatter is bound to its printer when it is created, so results reach the output stream without
 * the stream being passed along again. Explaining a query stops after the check and runs no
 * search. The catalogue snapshot is handled last, whatever status the search gave.
 */
#include "tools/cli/cli_search.hpp"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "client/config/ansi_config.hpp"
#include "client/config/bbcode_config.hpp"
#include "client/config/html_config.hpp"
#include "client/output/csv_results.hpp"
#include "client/output/ansi_formatter.hpp"
#include "client/output/bbcode_formatter.hpp"
#include "client/output/control_showing_printer.hpp"
#include "client/output/formatter_factory.hpp"
#include "client/output/html_file_writer.hpp"
#include "client/output/html_formatter.hpp"
#include "client/output/plain_formatter.hpp"
#include "client/query/infix_query_parser.hpp"
#include "client/query/postfix_error.hpp"
#include "client/query/postfix_query_executor.hpp"
#include "client/query/query_input_suggester.hpp"
#include "client/startup/dataset.hpp"
#include "client/util/tease_match_sorter.hpp"
#include "client/view/console_progress_display.hpp"
#include "common/output/print/file_printer.hpp"
#include "common/system/user_cache_directory.hpp"
#include "common/types/compiled_regex.hpp"
#include "common/util/number_text.hpp"
#include "common/util/quote.hpp"
#include "common/util/utf8.hpp"
#include "tools/cli/catalogue_load_watch.hpp"
#include "tools/cli/query_check.hpp"

namespace torvix::cli {

namespace {

// Highest number of matches put on the HTML page; the results on the output stream are not bound
// by it.
constexpr std::size_t SUMMARY_PAGE_LIMIT = 100;
// The application's icon is not needed to read the page; a plain square stands in.
constexpr std::string_view ICON_DATA_ADDRESS =
    "data:image/svg+xml,%3Csvg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 16 16'%3E"
    "%3Crect width='16' height='16' rx='3' fill='%23345'/%3E%3C/svg%3E";

// Builds a factory with a creator for each format name. The lambdas hold `config` by reference and
// read it only when a formatter is created, so `config` must outlive the factory. The display
// settings are copied, so `options` need not.
FormatterFactory make_formatter_factory(const IConfig& config, const CliOptions& options) {
    // Taken into locals so that [=] copies three small values; naming `options` inside the lambdas
    // would copy the whole structure into each of them.
    const bool highlight = options.use_highlighting;
    const std::optional<int> width = options.ellipsis_max_width;
    const bool page_refs = options.show_page_refs;
    FormatterFactory factory;
    // The plain formatter gets neither colours nor the highlighting switch, so turning
    // highlighting off changes nothing for it.
    factory.register_formatter(std::make_shared<FormatterCreator>(
        "plain", [=](IPrinter& printer) { return std::make_unique<PlainFormatter>(printer, width, page_refs); }));
    factory.register_formatter(std::make_shared<FormatterCreator>("ansi", [=, &config](IPrinter& printer) {
        return std::make_unique<AnsiFormatter>(AnsiConfig(config), printer, highlight, width, page_refs);
    }));
    factory.register_formatter(std::make_shared<FormatterCreator>("bbcode", [=, &config](IPrinter& printer) {
        return std::make_unique<BBCodeFormatter>(BBCodeConfig(config), printer, highlight, width, page_refs);
    }));
    factory.register_formatter(std::make_shared<FormatterCreator>("html", [=, &config](IPrinter& printer) {
        return std::make_unique<HtmlFormatter>(HtmlConfig(config), printer, highlight, width, page_refs);
    }));
    return factory;
}

// Turns a three-digit hex colour into the parameters of a 24-bit terminal colour, without the
// escape prefix or the closing "m", so that several can be joined with ";". Each digit is doubled:
// "FC8" is read as FF, CC, 88 and gives "38;2;255;204;136", or "48;2;..." for a background. The
// text must hold at least three characters, all hex digits, as std::stoi throws on others.
std::string hex_colour_sgr(std::string_view hex_rgb, bool background) {
    const auto channel = [&](std::size_t i) {
        return std::to_string(std::stoi(std::string(2, hex_rgb[i]), nullptr, 16));
    };
    return std::string(background ? "48" : "38") + ";2;" + channel(0) + ";" + channel(1) + ";" + channel(2);
}

// The foreground colour of a role in the query panel; nothing for roles it leaves plain.
std::optional<std::string_view> role_colour(ArgType arg_type) {
    switch (arg_type) {
        case ArgType::ARG_FIELD:
            return "FFF";
        case ArgType::ARG_VERB:
            return "FF8";
        case ArgType::ARG_TEXT:
        case ArgType::ARG_REGEX:
            return "FDF";
        case ArgType::ARG_ENUM:
            return "FC8";
        case ArgType::ARG_INT:
        case ArgType::ARG_FLOAT:
        case ArgType::ARG_DATE:
            return "AF6";
        case ArgType::ARG_VARIABLE:
            return "CCC";
        case ArgType::ARG_OPERATOR:
            return "BFF";
        default:
            return std::nullopt;
    }
}

// The query with each token in its role's colour and the fault underlined on red.
std::string coloured_query(const std::string& query, const QueryCheck& check) {
    // Spans count code points while std::string counts bytes, so styles are kept per code point
    // and the bytes are looked up only when the text is put together.
    const std::size_t length = code_point_count(query);
    std::vector<std::string> style(length);
    for (const auto& [span, arg_type] : check.list_of_token_roles) {
        const auto colour = role_colour(arg_type);
        if (!colour) continue;
        // Clamped at both ends, as the span indexes `style` directly: {2, 9} in a query of 5 code
        // points styles 2, 3 and 4.
        for (int i = std::max(span.start, 0); i < span.end && i < static_cast<int>(length); ++i) {
            style[static_cast<std::size_t>(i)] = hex_colour_sgr(*colour, false);
        }
    }
    // Applied after the roles so that the fault replaces the colour of the token it lies on.
    if (check.fault_span) {
        for (int i = std::max(check.fault_span->start, 0); i < check.fault_span->end && i < static_cast<int>(length);
             ++i) {
            style[static_cast<std::size_t>(i)] =
                hex_colour_sgr("FCC", false) + ";" + hex_colour_sgr("844", true) + ";4";
        }
    }
    std::string text;
    std::string current;
    std::size_t position = 0;
    // Escapes are written only where the style changes. For the styles "", X, X, "" the first
    // character gets none, the second is preceded by a reset and X, the third by nothing and the
    // fourth by a reset.
    for (std::size_t i = 0; i < length; ++i) {
        if (style[i] != current) {
            // Reset before each new style, because a colour sequence alone would leave the
            // underline and red background of a fault switched on.
            text += "\x1B[0m";
            if (!style[i].empty()) text += "\x1B[" + style[i] + "m";
            current = style[i];
        }
        // decode_utf8 is called only to move `position` past one code point; the bytes between
        // `start` and `position` are then copied unchanged.
        const std::size_t start = position;
        (void)decode_utf8(query, position);
        text += query.substr(start, position - start);
    }
    if (!current.empty()) text += "\x1B[0m";
    // A fault at the end of the input is shown as an underlined space.
    if (check.fault_span && check.fault_span->start >= static_cast<int>(length)) {
        // For a query of 5 code points check_query reports this as {5, 6}, which the loop above
        // never reaches, so the space is added here.
        text += "\x1B[" + hex_colour_sgr("FCC", false) + ";" + hex_colour_sgr("844", true) + ";4m \x1B[0m";
    }
    return text;
}

// Prints what the check found and what could be typed next, and returns 2 for a query that does
// not parse. It uses only the query text and the user's variables, which is why run_search need
// not load any teases for it.
int explain(const CliOptions& options, const QueryCheck& check, const IUserVariables& user_variables,
            std::ostream& out) {
    if (options.format == "ansi") out << "Query: " << coloured_query(options.query, check) << "\n";
    out << "Status: " << check.status_text << "\n";
    out << "Expansion: " << check.expansion_text << "\n";
    out << "Expected: " << check.expected_text << "\n";
    const InfixQueryParser parser;
    QueryInputSuggester suggester(user_variables, parser);
    // The suggester is given the cursor position in code points; here it is the end of the query,
    // as if the user had just finished typing.
    suggester.update(options.query, static_cast<int>(code_point_count(options.query)));
    out << "Suggestion: " << candidate_display_text(suggester.list_of_suggestions()) << "\n";
    return check.postfix_query ? 0 : 2;
}

// Writes the message, the query and a line of carets under the fault. A span of {4, 7} gives four
// spaces and "^^^". The offset counts code points, one column for each.
void report_invalid_query(const std::string& query, const QueryCheck& check, std::ostream& err) {
    err << check.status_text << "\n" << query << "\n";
    if (check.fault_span) {
        err << std::string(static_cast<std::size_t>(std::max(check.fault_span->start, 0)), ' ')
            << std::string(static_cast<std::size_t>(check.fault_span->length()), '^') << "\n";
    }
}

void report_limit(const PostfixQueryResult& result, std::ostream& err) {
    // An empty catalogue counts as 0.0 percent, which avoids dividing by zero; 250 of 1,000 teases
    // gives "25.0".
    const double percentage = result.total_tease_count == 0 ? 0.0
                                                            : 100.0 * static_cast<double>(result.queried_tease_count) /
                                                                  static_cast<double>(result.total_tease_count);
    char percentage_text[32];
    std::snprintf(percentage_text, sizeof percentage_text, "%.1f", percentage);
    err << "Warning: Limit reached: Limit of " << with_thousands_commas(result.max_match_count)
        << " matching items was reached.\n"
        << "Search stopped with " << with_thousands_commas(result.total_match_count) << " matching items.\n"
        << "Searched " << with_thousands_commas(result.queried_tease_count) << " of "
        << with_thousands_commas(result.total_tease_count) << " teases (" << percentage_text << "%).\n";
}

// Writes the matches in the chosen kind of output. `formatter` must have been created on
// `printer`, so that the separators and CSV written through `printer` and the formatter's own text
// pass through the same filter.
void write_results(const CliOptions& options, std::span<const TeaseMatch> matches, IFormatter& formatter,
                   std::ostream& out, IPrinter& printer) {
    switch (options.output) {
        case OutputKind::LIST:
            formatter.print_list_of_teases(matches);
            break;
        case OutputKind::SUMMARY:
            for (std::size_t i = 0; i < matches.size(); ++i) {
                // A separator goes between summaries only, so three matches get two of them.
                if (i > 0) printer.writeln();
                formatter.print_summary_of_tease(matches[i]);
            }
            break;
        case OutputKind::MATCHING:
            formatter.print_matching_text_of_list_of_teases(matches);
            break;
        case OutputKind::ALL:
            formatter.print_all_text_of_list_of_teases(matches);
            break;
        case OutputKind::CSV:
            write_results_as_csv(matches, printer);
            break;
        case OutputKind::COUNT: {
            // The totals cover the list as passed in, after max_results has cut it: 50 matching
            // teases with a limit of 10 are counted as 10.
            std::int64_t match_count = 0;
            for (const TeaseMatch& match : matches) match_count += match.get_match_count();
            out << with_thousands_commas(static_cast<std::int64_t>(matches.size())) << " teases, "
                << with_thousands_commas(match_count) << " matches\n";
            break;
        }
    }
}

// Writes the HTML page and returns false, with a message on `err`, if it cannot be made or stored.
// It uses the "html" creator whatever format the results themselves have.
bool write_summary_page(const CliOptions& options, const IConfig& config, std::span<const TeaseMatch> matches,
                        std::ostream& err) {
    if (matches.size() > SUMMARY_PAGE_LIMIT) {
        err << "Warning: Limited match results to the top " << SUMMARY_PAGE_LIMIT << " matches\n";
        // Only this function's view shrinks; the caller's list stays whole. 250 matches become the
        // first 100 in sorted order, while exactly 100 pass without a warning.
        matches = matches.first(SUMMARY_PAGE_LIMIT);
    }
    const FormatterFactory factory = make_formatter_factory(config, options);
    // A relative style sheet path is looked up in the data folder, as the desktop looks in its
    // working directory, and then among the application's resources.
    HtmlFileWriter writer(HtmlConfig(config), *factory.map_of_name_to_formatter_creator().try_get("html"),
                          options.data_dir);

    // The page goes to memory first, so that a failed page leaves no file behind.
    std::ostringstream page;
    FilePrinter page_printer(page);
    // Errors are collected apart from the page so that they can be reported behind a single
    // "Error: " prefix.
    std::ostringstream errors;
    FilePrinter error_printer(errors);
    const bool written =
        options.output == OutputKind::ALL
            ? writer.try_write_browse_file_of_all_text(matches, page_printer, error_printer, ICON_DATA_ADDRESS)
            : writer.try_write_browse_file_of_text_matches(matches, page_printer, error_printer, ICON_DATA_ADDRESS);
    if (!written) {
        err << "Error: " << errors.str();
        return false;
    }
    std::ofstream file(*options.summary_page, std::ios::binary | std::ios::trunc);
    file << page.str();
    // Closed before the test because buffered data may reach the disk only now. The one test then
    // covers failures to open, to write and to flush, as a failed stream stays failed.
    file.close();
    if (!file) {
        err << "Error: Unable to write summary page " << in_quotes(options.summary_page->string()) << "\n";
        return false;
    }
    return true;
}

// A snapshot that cannot be written costs the next start its speed, nothing else.
void write_catalogue_snapshot(DataSet& data_set, const CliOptions& options, std::ostream& err) {
    if (!data_set.catalogue_snapshot_writer.is_pending()) return;
    std::string error;
    // The write comes first in the condition, so quiet mode silences the warning but does not skip
    // the write.
    if (!data_set.catalogue_snapshot_writer.try_write(data_set.list_of_teases, error) && !options.quiet) {
        err << "Warning: Unable to write the catalogue snapshot: " << error << "\n";
    }
}

// Runs (or explains) the query on the loaded data set and writes the results.
int search(const CliOptions& options, const DataSet& data_set, std::ostream& out, std::ostream& err,
           OutputTerminals terminals) {
    const QueryCheck check = check_query(options.query, *data_set.user_variables);
    if (options.explain) return explain(options, check, *data_set.user_variables, out);
    // An invalid query leaves postfix_query empty, and the code below dereferences it, so this
    // return must stay ahead of the search.
    if (!check.postfix_query) {
        report_invalid_query(options.query, check, err);
        return 2;
    }

    PostfixQueryResult result;
    // A query that parsed can still fail while it runs. Both handlers return before anything has
    // gone to `out`, so no partial results appear.
    try {
        result = PostfixQueryExecutor().execute(data_set.list_of_teases, check.postfix_query->query_chain,
                                                options.max_matches);
    } catch (const PostfixError& error) {
        err << "Error: Unexpected fault in postfix query chain: " << error.what() << "\n";
        return 2;
    } catch (const RegexMatchError& error) {
        err << "Error: " << error.what() << "\n";
        return 2;
    }
    // Reaching the limit is no failure: the matches found so far are still sorted and written, and
    // the exit status is unaffected.
    if (result.was_max_match_count_reached) report_limit(result, err);

    const TeaseMatchSorter sorter(default_sort_keys());
    std::vector<TeaseMatch> sorted = sorter.sort(result.list_of_tease_matches, options.list_of_sort_keys);
    // Noted before trimming, so the exit status tells whether the query matched, not whether
    // anything was printed: three matches with max_results of 0 print none but still return 0.
    const bool any_matched = !sorted.empty();
    // Cut after sorting, so the best-placed matches are kept and not the first ones found.
    if (options.max_results && sorted.size() > static_cast<std::size_t>(*options.max_results)) {
        sorted.erase(sorted.begin() + *options.max_results, sorted.end());
    }

    const FormatterFactory factory = make_formatter_factory(*data_set.config, options);
    FilePrinter file_printer(out);
    // The ANSI formatter takes the controls out itself; the others would write them raw.
    ControlShowingPrinter terminal_printer(file_printer);
    // The cast gives both branches the common type IPrinter. Both printers are declared before the
    // formatter and so outlive it.
    IPrinter& printer =
        terminals.out_is_terminal && options.format != "ansi" ? static_cast<IPrinter&>(terminal_printer) : file_printer;
    // The result of try_get is dereferenced unchecked, so options.format must be one of the names
    // registered in make_formatter_factory.
    const std::unique_ptr<IFormatter> formatter =
        (*factory.map_of_name_to_formatter_creator().try_get(options.format))->create(printer);
    write_results(options, sorted, *formatter, out, printer);
    // Flushed before the page is written, so the results are out even if the page then fails.
    out.flush();

    if (options.summary_page && !write_summary_page(options, *data_set.config, sorted, err)) return 2;
    return any_matched ? 0 : 1;
}

}  // namespace

int run_search(const CliOptions& options, std::ostream& out, std::ostream& err, OutputTerminals terminals) {
    ConsoleProgressDisplay display(err, terminals.err_is_terminal, options.quiet);
    CatalogueLoadWatch watch(display);
    DataSetLoadOptions load_options;
    // Explaining returns before the list of teases is used, so there is no need to load it.
    load_options.no_load = options.explain;
    load_options.load_thumbnails = false;
    load_options.directory = options.data_dir;
    load_options.snapshot_directory = try_get_user_cache_directory();
    // A new snapshot is written after the results are out, so that it never delays them.
    load_options.write_snapshot_in_background = false;
    DataSet data_set;
    {
        // The block ends the progress scope before search writes its first line.
        const ProgressDisplayScope scope(watch);
        data_set = load_dataset(watch, load_options);
    }
    // The loader has written its error line; searching nothing would pass for "no match".
    if (watch.catalogue_reported_an_error() && data_set.list_of_teases.empty()) return 2;

    // The status is held while the snapshot is written, so a failed snapshot cannot change it, and
    // a failed search does not prevent the snapshot.
    const int status = search(options, data_set, out, err, terminals);
    write_catalogue_snapshot(data_set, options, err);
    return status;
}

}  // namespace torvix::cli
