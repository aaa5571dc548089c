// torvix-bench: measures the program's heavy steps on a catalogue and reports JSON on stdout.
// Each mode is one entry of MODES; add a function and an entry to add a mode.
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "client/database/tease_database_loader.hpp"
#include "client/database/thumbnail_database.hpp"
#include "client/query/infix_query_parser.hpp"
#include "client/query/lower_cased_text_cache.hpp"
#include "client/query/postfix_query_executor.hpp"
#include "common/output/print/capturing_printer.hpp"
#include "common/parser/arg_token_stream.hpp"
#include "common/util/json_text.hpp"
#include "common/variables/file_user_variables.hpp"
#include "common/variables/user_variables.hpp"
#include "tools/bench/bench_timing.hpp"
#include "tools/bench/gui_bench.hpp"
#include "tools/bench/update_plan_bench.hpp"

namespace {

using namespace torvix;

// Collects the loaders' log lines instead of showing them.
class BenchProgressDisplay : public IProgressDisplay {
public:
    void set_subtitle_text(std::string_view) override {}
    void set_action_text(std::string_view) override {}
    void set_activity_category(std::string_view) override {}
    void set_activity_text(std::string_view) override {}
    void set_progress_percentage(int) override {}
    // Normal lines go to one buffer, while warnings and errors share the other. A single warning
    // is therefore enough to make run_load and run_query end with a failing exit status.
    IPrinter& normal_printer() override { return normal; }
    IPrinter& warning_printer() override { return errors; }
    IPrinter& error_printer() override { return errors; }
    void prompt_on_exit(bool) override {}
    // Records the message and returns without prompting, so an unattended run does not stop to
    // wait for a key.
    void print_warning_and_prompt_on_exit(std::string_view message) override { errors.writeln(message); }
    void print_fatal_and_prompt_on_exit(std::string_view message) override { errors.writeln(message); }
    void enter_scope() override {}
    void leave_scope() override {}

    // run_load hands this text to phase_seconds, so the loaders' timing lines have to arrive here.
    CapturingPrinter normal;
    CapturingPrinter errors;
};

// Queries in the suite use no variables.
class NoUserVariables : public IUserVariables {
public:
    [[nodiscard]] std::optional<std::string> try_retrieve(std::string_view) const override { return std::nullopt; }
    [[nodiscard]] std::vector<std::string> get_list_of_names() const override { return {}; }
    [[nodiscard]] std::vector<std::pair<std::string, std::string>> get_list_of_variables() const override { return {}; }
};

// The resident memory of this process now, from the kernel.
std::int64_t resident_bytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        // A search backwards from position 0 can match at the start of the line only, which makes
        // this a prefix test. The kernel gives the figure in kB: "VmRSS:    2048 kB" becomes 2048
        // * 1024 = 2097152. std::stoll skips the leading blanks and stops at the unit.
        if (line.rfind("VmRSS:", 0) == 0) return std::stoll(line.substr(6)) * 1024;
    }
    // Reached when the file cannot be opened or has no such line; a negative size cannot be
    // mistaken for a measurement.
    return -1;
}

// The peak resident memory of this process, from the kernel's high-water mark.
std::int64_t peak_resident_bytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        // This mark does not fall when memory is freed, so a reading covers everything the process
        // did before it, not just the latest step.
        if (line.rfind("VmHWM:", 0) == 0) return std::stoll(line.substr(6)) * 1024;
    }
    return -1;
}

// Turns timed lines ("  Unpack   : 1.234s") into {"unpack": 1.234, ...}.
OrderedJson phase_seconds(const std::string& log) {
    OrderedJson phases = OrderedJson::object();
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        // The last separator counts, so a label may itself contain a colon followed by a blank.
        const auto colon = line.rfind(": ");
        // Other log lines are passed over: a timing line needs the separator, something after it
        // and a closing "s".
        if (colon == std::string::npos || line.size() < colon + 3 || line.back() != 's') continue;
        std::string label = line.substr(0, colon);
        label.erase(0, label.find_first_not_of(' '));
        label.erase(label.find_last_not_of(' ') + 1);
        // "Load completed" becomes "load_completed", which the next line shortens to "total". The
        // cast to unsigned char is needed because std::tolower is undefined for negative values
        // other than EOF.
        for (char& c : label) c = c == ' ' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (label == "load_completed") label = "total";
        // Thumbnails unpack twice (index, images); keep both.
        if (phases.contains(label)) label += "_2";
        // For "  Unpack   : 1.234s" the separator is at 11 and the size is 19, so 19 - 11 - 3 = 5
        // characters are taken from 13 on: "1.234", without the blank and the "s".
        phases[label] = std::stod(line.substr(colon + 2, line.size() - colon - 3));
    }
    return phases;
}

// Processor time of all threads of this process so far, user and system.
double cpu_seconds() {
    rusage usage{};
    // RUSAGE_SELF leaves out child processes. With several threads busy at once the sum can exceed
    // the elapsed time.
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) {
        // The kernel splits each time into whole seconds and microseconds: 2 and 500000 give 2.5.
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Times the two data files one after the other. The report is printed even when a loader
// complained; the exit status then tells the caller.
int run_load(const std::vector<std::string>& arguments) {
    std::filesystem::path data_dir;
    TeaseLoadOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        // A --data-dir at the end of the list has no value and is skipped, which leaves the path
        // empty and leads to the usage text below.
        if (arguments[i] == "--data-dir" && i + 1 < arguments.size()) data_dir = arguments[++i];
        if (arguments[i] == "--sequential") options.overlap_unpacking = false;
    }
    if (data_dir.empty()) {
        std::cerr << "Usage: torvix-bench load --data-dir DIR [--sequential]\n";
        return 1;
    }
    const PercentageSlice slice(0, 100, [](int) {});

    // Each load gets a display of its own, so that the phases and errors of the two files stay
    // apart in the report.
    BenchProgressDisplay tease_display;
    auto start = std::chrono::steady_clock::now();
    const std::vector<Tease> teases =
        load_teases_from_database_file(data_dir / "torvix-teases.dat", tease_display, slice, options);
    const double tease_seconds = seconds_since(start);
    // Has to be read before the thumbnails are loaded, as the high-water mark would afterwards
    // cover both files.
    const std::int64_t peak_after_teases = peak_resident_bytes();

    BenchProgressDisplay thumbnail_display;
    start = std::chrono::steady_clock::now();
    const ThumbnailDatabase thumbnails =
        load_thumbnail_database(data_dir / "torvix-thumbs.dat", thumbnail_display, slice);
    const double thumbnail_seconds = seconds_since(start);

    // Counted after both clocks have stopped, so walking the pages adds nothing to the load times,
    // though it is part of cpuSeconds.
    std::int64_t pages = 0;
    std::int64_t page_text_bytes = 0;
    for (const Tease& tease : teases) {
        pages += static_cast<std::int64_t>(tease.list_of_pages().size());
        for (const TeasePage& page : tease.list_of_pages())
            page_text_bytes += static_cast<std::int64_t>(page.text().size());
    }

    OrderedJson report;
    report["mode"] = "load";
    report["dataDir"] = data_dir.string();
    report["teases"] = {{"count", teases.size()},
                        {"pages", pages},
                        {"pageTextBytes", page_text_bytes},
                        {"seconds", tease_seconds},
                        {"phases", phase_seconds(tease_display.normal.text())},
                        {"errors", tease_display.errors.text()},
                        {"peakResidentBytesAfter", peak_after_teases}};
    report["thumbnails"] = {{"count", thumbnails.number_of_thumbnails()},
                            {"seconds", thumbnail_seconds},
                            {"phases", phase_seconds(thumbnail_display.normal.text())},
                            {"errors", thumbnail_display.errors.text()}};
    report["peakResidentBytes"] = peak_resident_bytes();
    report["cpuSeconds"] = cpu_seconds();
    std::cout << report.dump(4) << "\n";
    return tease_display.errors.text().empty() && thumbnail_display.errors.text().empty() ? 0 : 1;
}

// One line of a query suite: "name<TAB>query[<TAB>reference shell command]". The reference
// command prints match counts, one per line as "N" or "file:N"; they are summed.
struct SuiteEntry {
    std::string name;
    std::string query;
    std::string reference_command;
};

// Reads the suite in file order, skipping empty lines and those starting with "#". A field that a
// line lacks stays empty, and an empty reference command means that run_query has nothing to
// compare the query with.
std::vector<SuiteEntry> read_suite(const std::filesystem::path& path) {
    std::vector<SuiteEntry> suite;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        SuiteEntry entry;
        std::istringstream fields(line);
        std::getline(fields, entry.name, '\t');
        std::getline(fields, entry.query, '\t');
        // No tab is given as the delimiter here, so the command takes the rest of the line and may
        // contain tabs itself.
        std::getline(fields, entry.reference_command);
        suite.push_back(std::move(entry));
    }
    return suite;
}

// The initial values describe a run that failed, which is what run_reference returns when the pipe
// cannot be opened.
struct ReferenceRun {
    double seconds = 0.0;
    std::int64_t match_count = 0;
    bool succeeded = false;
};

// Runs the reference command through the shell and sums the counts it prints.
ReferenceRun run_reference(const std::string& command) {
    ReferenceRun run;
    const auto start = std::chrono::steady_clock::now();
    // Closes the pipe if an exception, such as a failed allocation, leaves the function while
    // output is being read.
    struct PipeCloser {
        void operator()(FILE* pipe) const { pclose(pipe); }
    };
    std::unique_ptr<FILE, PipeCloser> pipe(popen(command.c_str(), "r"));
    if (!pipe) return run;
    std::string output;
    char buffer[4096];
    // Reads up to the end of the output before closing; closing earlier could break the pipe under
    // a command that is still writing.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;) output.append(buffer, n);
    // The pointer is released first, because the exit status is needed here and the deleter would
    // otherwise close the same pipe again. The clock stops after this call, so the time includes
    // starting the shell and waiting for it to end.
    const int status = pclose(pipe.release());
    run.seconds = seconds_since(start);
    // ripgrep exits with 1 when nothing matched.
    run.succeeded = status != -1 && WIFEXITED(status) && WEXITSTATUS(status) <= 1;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        // Takes what follows the last colon, as a file name may contain colons too. The lines
        // "a.txt:12" and "b.txt:30" add up to 42, and a plain "42" gives the same.
        const auto colon = line.rfind(':');
        const std::string count = colon == std::string::npos ? line : line.substr(colon + 1);
        if (!count.empty()) run.match_count += std::stoll(count);
    }
    return run;
}

// Returns the postfix chain, or nothing with the reason in error, which is left untouched on
// success. Catching the failure here lets run_query record it for one query and go on with the
// rest of the suite.
std::optional<QueryChain> try_parse_query(const std::string& query, std::string& error) {
    const NoUserVariables no_variables;
    ArgTokenStream stream(query, no_variables);
    stream.set_keep_delimiters("()");
    try {
        return InfixQueryParser().convert_to_postfix(stream).query_chain;
    } catch (const std::exception& failure) {
        error = failure.what();
        return std::nullopt;
    }
}

// Loads the catalogue once, then runs each query of the suite several times, alternating with
// its reference command when it has one, so both see the same machine load.
int run_query(const std::vector<std::string>& arguments) {
    std::filesystem::path data_dir;
    std::filesystem::path suite_path;
    int repetitions = 5;
    unsigned thread_count = 0;
    // Options are read as pairs of name and value. A last name without a value is ignored, and an
    // unknown name is skipped together with its value.
    for (std::size_t i = 0; i + 1 < arguments.size(); i += 2) {
        if (arguments[i] == "--data-dir") data_dir = arguments[i + 1];
        if (arguments[i] == "--suite") suite_path = arguments[i + 1];
        // At least one repetition is made, so "--repeat 0" still gives median_of a time to work
        // on.
        if (arguments[i] == "--repeat") repetitions = std::max(1, std::stoi(arguments[i + 1]));
        if (arguments[i] == "--threads") thread_count = static_cast<unsigned>(std::stoul(arguments[i + 1]));
    }
    if (data_dir.empty() || suite_path.empty()) {
        std::cerr << "Usage: torvix-bench query --data-dir DIR --suite FILE [--repeat N] [--threads N]\n";
        return 1;
    }
    const std::vector<SuiteEntry> suite = read_suite(suite_path);
    const PercentageSlice slice(0, 100, [](int) {});
    BenchProgressDisplay display;
    auto start = std::chrono::steady_clock::now();
    const std::vector<Tease> teases = load_teases_from_database_file(data_dir / "torvix-teases.dat", display, slice);
    const double load_seconds = seconds_since(start);
    const std::int64_t resident_after_load = resident_bytes();
    const auto cache = std::make_shared<const LowerCasedTextCache>(teases);
    // What the queries need prepared: the lower-cased short fields (page texts are searched as
    // they are), made now rather than by the first query, so that the memory they hold is
    // measured apart from any query's results.
    start = std::chrono::steady_clock::now();
    for (const Tease& tease : teases) (void)cache->try_get_fields(tease);
    const double prepare_seconds = seconds_since(start);
    const std::int64_t resident_after_preparing = resident_bytes();
    const PostfixQueryExecutor executor(cache, thread_count);
    // With no limit in the way, the runs count all matches, which a comparison with the reference
    // command's total depends on.
    constexpr std::int64_t NO_LIMIT = std::numeric_limits<std::int64_t>::max();

    OrderedJson results = OrderedJson::array();
    // Becomes the exit status. It is false from the start if loading gave a warning or error, and
    // turns false when a query does not parse, its match count changes between runs or its
    // reference command fails. A difference between the query's count and the reference's is left
    // for the reader of the report.
    bool all_ran = display.errors.text().empty();
    for (const SuiteEntry& entry : suite) {
        OrderedJson result;
        result["name"] = entry.name;
        result["query"] = entry.query;
        std::string error;
        const std::optional<QueryChain> chain = try_parse_query(entry.query, error);
        if (!chain) {
            result["error"] = error;
            results.push_back(result);
            all_ran = false;
            continue;
        }
        start = std::chrono::steady_clock::now();
        // The first run is timed apart and kept out of the median. Its result stays alive until
        // the end of this pass, so residentBytesAfter includes the memory of one full result,
        // while the repeated runs free theirs each time.
        const PostfixQueryResult first = executor.execute(teases, *chain, NO_LIMIT);
        result["firstSeconds"] = seconds_since(start);
        std::vector<double> times;
        std::vector<double> reference_times;
        // Holds the latest reference run: the reported reference count comes from the last
        // repetition, the median time from all of them.
        std::optional<ReferenceRun> reference;
        for (int r = 0; r < repetitions; ++r) {
            start = std::chrono::steady_clock::now();
            const PostfixQueryResult run = executor.execute(teases, *chain, NO_LIMIT);
            times.push_back(seconds_since(start));
            // Repeated runs over the same teases have to agree; a differing count marks the whole
            // benchmark as failed.
            if (run.total_match_count != first.total_match_count) all_ran = false;
            if (!entry.reference_command.empty()) {
                reference = run_reference(entry.reference_command);
                reference_times.push_back(reference->seconds);
                if (!reference->succeeded) all_ran = false;
            }
        }
        result["medianSeconds"] = median_of(times);
        result["residentBytesAfter"] = resident_bytes();
        result["matchingTeases"] = first.list_of_tease_matches.size();
        result["matchCount"] = first.total_match_count;
        if (reference) {
            result["reference"] = {{"command", entry.reference_command},
                                   {"medianSeconds", median_of(reference_times)},
                                   {"matchCount", reference->match_count}};
        }
        results.push_back(result);
    }

    OrderedJson report;
    report["mode"] = "query";
    report["dataDir"] = data_dir.string();
    report["teases"] = teases.size();
    // Asked of the executor instead of taken from the option, whose default is 0.
    report["threads"] = executor.thread_count();
    report["repetitions"] = repetitions;
    report["loadSeconds"] = load_seconds;
    report["residentBytesAfterLoad"] = resident_after_load;
    report["prepareSeconds"] = prepare_seconds;
    report["residentBytesAfterPreparing"] = resident_after_preparing;
    report["queries"] = results;
    report["peakResidentBytes"] = peak_resident_bytes();
    // The query results have gone out of scope by now, but the catalogue and the text cache are
    // still held, here and in the idle reading below.
    report["finalResidentBytes"] = resident_bytes();
    // As after a user's search: the results are dropped and the program sits idle for a moment,
    // long enough for the allocator to hand freed pages back.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    report["idleResidentBytes"] = resident_bytes();
    std::cout << report.dump(4) << "\n";
    return all_ran ? 0 : 1;
}

// Loads and saves a variables file of many variables, as a user with a large collection has.
int run_variables(const std::vector<std::string>& arguments) {
    std::size_t count = 40000;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == "--count" && i + 1 < arguments.size()) count = std::stoul(arguments[++i]);
    }
    // mkdtemp needs the six X characters at the end and replaces them in place. That is why this
    // is a modifiable string, and why the folder's real name can be read from it afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "torvix-bench-variables-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::cerr << "Cannot make a temporary folder\n";
        return 1;
    }
    const std::filesystem::path directory = pattern;
    const std::filesystem::path path = directory / "user-variables.json";
    CapturingPrinter ignored;
    {
        // The file is written by an object that is gone before the timing starts, so the timed
        // load has to get its variables from the file.
        FileUserVariables written(path);
        for (std::size_t i = 0; i < count; ++i) {
            // Multiplying by 7919 modulo the count sets the names out of order: with 40000, i = 1
            // gives 7919 and i = 6 gives 47514 - 40000 = 7514. As 7919 is prime, no name repeats
            // unless the count is a multiple of it.
            written.set("variable-" + std::to_string(i * 7919 % count), "title contains word" + std::to_string(i));
        }
        written.save(ignored, ignored, ignored);
    }
    FileUserVariables variables(path);
    CapturingPrinter errors;
    auto start = std::chrono::steady_clock::now();
    variables.load(ignored, errors, errors);
    const double load_seconds = seconds_since(start);
    start = std::chrono::steady_clock::now();
    variables.save(ignored, errors, errors);
    const double save_seconds = seconds_since(start);
    std::error_code removal_error;
    // The overload with an error code does not throw for a failed removal, so the measurements are
    // still reported.
    std::filesystem::remove_all(directory, removal_error);

    OrderedJson report;
    report["mode"] = "variables";
    // Counts the variables that were read back, not those asked for, so an incomplete load shows
    // in the report.
    report["count"] = variables.get_list_of_names().size();
    report["loadSeconds"] = load_seconds;
    report["saveSeconds"] = save_seconds;
    report["errors"] = errors.text();
    std::cout << report.dump(4) << "\n";
    return errors.text().empty() ? 0 : 1;
}

// The value returned by run becomes the exit status of the program. The usage text starts with the
// mode's name, because main prints it without adding the name.
struct Mode {
    std::string_view name;
    std::string_view usage;
    int (*run)(const std::vector<std::string>& arguments);
};

// main searches these entries in order and lists them in the same order in its usage text.
constexpr Mode MODES[] = {
    {"load",
     "load --data-dir DIR [--sequential]\n"
     "                      load both data files (unpacking first, then parsing, with --sequential);\n"
     "                      times per phase and peak memory",
     run_load},
    {"query",
     "query --data-dir DIR --suite FILE [--repeat N] [--threads N]\n"
     "                      run each query of a suite (name<TAB>query[<TAB>reference command]);\n"
     "                      median times, matches, peak and final memory (also after 2 s idle)",
     run_query},
    {"variables",
     "variables [--count N]\n"
     "                      load and save a file of N user variables (40,000 by default)",
     run_variables},
    {"gui",
     "gui --data-dir DIR [--repeat N] [--pages N] [--width W] [--height H] [--screenshot PNG]\n"
     "    [--page-megabytes N] [--title-kilobytes N] [--hostile-screenshot PNG]\n"
     "                      the main window offscreen (1600x1000): a full repaint against swapping\n"
     "                      in a new list and scrolling cards and table by a page; thumbnails and\n"
     "                      memory after scrolling the cards through many pages (300); then a list\n"
     "                      of titles of a megabyte (1024 KB) and a tease with one long page (20 MB)",
     torvix::run_gui_bench},
    {"plan",
     "plan [--files N] [--repeat N]\n"
     "                      plan the update of an installed release of N files (10,000) to the next,\n"
     "                      which changes, adds and drops some; median planning time",
     torvix::run_update_plan_bench},
};

}  // namespace

// Without an argument the mode is the empty string, which matches no entry, so the usage text goes
// to standard error and the status is 1.
int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    for (const Mode& candidate : MODES) {
        // A match implies that argv[1] exists, so argv + 2 is at most the end of the list. For
        // "load --data-dir d" the mode receives "--data-dir" and "d".
        if (candidate.name == mode) return candidate.run(std::vector<std::string>(argv + 2, argv + argc));
    }
    std::cerr << "Usage: torvix-bench MODE [options]\nModes:\n";
    for (const Mode& candidate : MODES) std::cerr << "  " << candidate.usage << "\n";
    return 1;
}
