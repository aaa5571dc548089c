/*
 * Benchmarks the main window and prints one JSON report. run_gui_bench parses the options and
 * picks the Qt platform; run then loads the dataset, shows the window and sends its actions
 * through a WindowDriver, which fills a StepTimes for each kind of step. The order matters: the
 * short interleaved steps yield the baseline median that later ratios divide by, the memory
 * readings surround the long scroll, and the hostile data comes after them. Messages written here
 * go to stderr and the report to stdout.
 */
#include "tools/bench/gui_bench.hpp"

#include <QApplication>
#include <QScrollBar>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>

#include "client/startup/dataset.hpp"
#include "client/view/console_progress_display.hpp"
#include "client/view/gui/main_window.hpp"
#include "client/view/gui/panels/raw_query_panel.hpp"
#include "client/view/gui/panels/table_list_panel.hpp"
#include "client/view/gui/panels/table_list_view.hpp"
#include "client/view/gui/panels/tease_card_list_panel.hpp"
#include "client/view/gui/panels/text_matches_panel.hpp"
#include "client/view/gui/theme.hpp"
#include "client/view/gui/widgets/scrollable_canvas.hpp"
#include "common/util/json_text.hpp"
#include "tools/bench/gui_bench_steps.hpp"
#include "tools/bench/hostile_data_bench.hpp"
#include "tools/bench/query_panel_bench.hpp"

namespace torvix {

namespace {

// Everything but data_dir has a usable default; an empty screenshot path means that no picture is
// saved.
struct GuiBenchOptions {
    std::filesystem::path data_dir;
    int width = 1600;
    int height = 1000;
    int repetitions = 21;
    int memory_pages = 300;
    // Where to save the window as the timed steps left it, to check what was measured.
    std::filesystem::path screenshot;
    HostileDataOptions hostile;
};

// The resident memory of this process now, from the kernel.
std::int64_t resident_bytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        // The line looks like "VmRSS:   1234 kB": the number follows the six characters of the
        // label, stoll skips the blanks and stops at the unit, and 1024 turns it into bytes.
        if (line.rfind("VmRSS:", 0) == 0) return std::stoll(line.substr(6)) * 1024;
    }
    // Without /proc or that line, -1 stands for an unknown size in the report.
    return -1;
}

// Reads pairs of name and value and raises small numbers to a minimum: --repeat 0 becomes 1 and
// --width 50 becomes 200. An unknown name gives nullopt, while a value that stoi cannot read or
// fit into an int throws a std::logic_error subclass, which the caller catches.
std::optional<GuiBenchOptions> parse_options(const std::vector<std::string>& arguments) {
    GuiBenchOptions options;
    for (std::size_t i = 0; i + 1 < arguments.size(); i += 2) {
        const std::string& name = arguments[i];
        const std::string& value = arguments[i + 1];
        if (name == "--data-dir")
            options.data_dir = value;
        else if (name == "--repeat")
            options.repetitions = std::max(1, std::stoi(value));
        else if (name == "--pages")
            options.memory_pages = std::max(1, std::stoi(value));
        else if (name == "--width")
            options.width = std::max(200, std::stoi(value));
        else if (name == "--height")
            options.height = std::max(200, std::stoi(value));
        else if (name == "--screenshot")
            options.screenshot = value;
        else if (name == "--hostile-screenshot")
            options.hostile.screenshot = value;
        else if (name == "--page-megabytes")
            options.hostile.page_megabytes = std::max(1, std::stoi(value));
        else if (name == "--title-kilobytes")
            options.hostile.title_bytes = std::max(1, std::stoi(value)) * 1024;
        else
            return std::nullopt;
    }
    // The loop skips a last name without a value, so an odd count has to be rejected here.
    if (arguments.size() % 2 != 0 || options.data_dir.empty()) return std::nullopt;
    return options;
}

// Moves a scroll bar on by one page, back to the top from the end so that every step scrolls.
void page_down(QScrollBar& bar) {
    // setValue clamps to the maximum, so the last step may be short: with a minimum of 0, a
    // maximum of 250 and a page step of 100 the values run 0, 100, 200, 250, 0.
    bar.setValue(bar.value() >= bar.maximum() ? bar.minimum() : bar.value() + bar.pageStep());
}

void wait_until_exposed(QWidget& window) {
    const auto start = Clock::now();
    // windowHandle() is null until the native window exists. After ten seconds the wait ends
    // without an error and the measurements go ahead.
    while (!(window.windowHandle() && window.windowHandle()->isExposed()) && seconds_since(start) < 10.0) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    // Deferred placement of the dividers and the first refresh of each panel.
    const auto settle = Clock::now();
    while (seconds_since(settle) < 0.3) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

// Takes the options by value because it sets the hostile repetitions itself. A screenshot that
// cannot be saved is reported but does not change the exit code.
int run(GuiBenchOptions options) {
    int argc = 1;
    char program_name[] = "torvix-bench";
    // QApplication keeps using argc and argv, so both must live as long as it does.
    char* argv[] = {program_name, nullptr};
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    configure_theme_styles(application);

    ConsoleProgressDisplay display(std::cerr, false);
    DataSetLoadOptions load_options;
    load_options.directory = options.data_dir;
    auto start = Clock::now();
    DataSet data_set = load_dataset(display, load_options);
    const double load_seconds = seconds_since(start);
    // Counted now because data_set is moved into the window below.
    const std::size_t tease_count = data_set.list_of_teases.size();
    if (tease_count == 0) {
        std::cerr << "torvix-bench gui: no teases in " << options.data_dir << "\n";
        return 1;
    }
    const std::int64_t resident_after_load = resident_bytes();

    start = Clock::now();
    auto window = std::make_unique<MainWindow>(std::move(data_set));
    window->resize(options.width, options.height);
    window->show();
    wait_until_exposed(*window);
    // Includes the fixed 0.3 seconds of settling in wait_until_exposed.
    const double window_seconds = seconds_since(start);
    auto* const cards = window->findChild<TeaseCardListPanel*>();
    auto* const table = window->findChild<TableListPanel*>();
    auto* const texts = window->findChild<TextMatchesPanel*>();
    if (!cards || !table || !texts) {
        std::cerr << "torvix-bench gui: the main window has no card list, table or text panel\n";
        return 1;
    }
    const WindowDriver driver(*window, *cards, *table, *texts);

    // Two different lists of every tease, so that each swap is a new value with other rows in view.
    const TeaseMatchList full_list = window->values().list_of_tease_matches.get();
    std::vector<TeaseMatch> reversed(full_list->rbegin(), full_list->rend());
    const TeaseMatchList lists[] = {make_tease_match_list(std::move(reversed)), full_list};

    // Interleaved, so that each ratio compares runs made under the same load of the machine.
    StepTimes baseline;
    StepTimes swap;
    StepTimes card_page;
    StepTimes table_page;
    StepTimes warm_up;
    const auto widgets_shown = window->findChildren<QWidget*>().size();
    // A step that changes nothing, so that the costs of a first paint stay out of the baseline;
    // warm_up is not reported.
    driver.time_step([] {}, warm_up);
    for (int r = 0; r < options.repetitions; ++r) {
        driver.time_step([] {}, baseline);
        // The window starts on full_list, so round 0 sets the reversed list and round 1 the full
        // one, and each swap is a real change. An odd number of repetitions leaves the reversed
        // list in place for the long scroll.
        driver.time_step([&] { window->values().list_of_tease_matches.set(lists[r % 2]); }, swap);
        driver.time_step([&] { page_down(driver.card_bar()); }, card_page);
        driver.time_step([&] { page_down(driver.table_bar()); }, table_page);
    }
    const double baseline_median = median_of(baseline.total);
    const auto widgets_after_steps = window->findChildren<QWidget*>().size();
    if (!options.screenshot.empty() && !window->grab().save(QString::fromStdString(options.screenshot.string()))) {
        std::cerr << "torvix-bench gui: unable to save " << options.screenshot << "\n";
    }

    // A long scroll through the cards: the thumbnails decoded, kept, and what memory it costs.
    const int decoded_before = driver.cards().thumbnails().decode_count();
    // Both memory readings lie right next to the scroll and ahead of the hostile data, whose large
    // texts would otherwise count as a cost of the cards.
    const std::int64_t resident_before_scroll = resident_bytes();
    StepTimes long_scroll;
    for (int page = 0; page < options.memory_pages; ++page)
        driver.time_step([&] { page_down(driver.card_bar()); }, long_scroll);
    const std::int64_t resident_after_scroll = resident_bytes();
    const auto widgets_after_scroll = window->findChildren<QWidget*>().size();

    // A quarter of the repetitions, rounded down but at least one: 21 gives 5, and 3 gives 1.
    options.hostile.repetitions = std::max(1, options.repetitions / 4);
    const OrderedJson hostile = time_hostile_data(driver, options.hostile, baseline_median);

    OrderedJson report;
    report["mode"] = "gui";
    report["dataDir"] = options.data_dir.string();
    report["platform"] = QGuiApplication::platformName().toStdString();
    report["teases"] = tease_count;
    report["window"] = {{"width", window->width()}, {"height", window->height()}};
    report["repetitions"] = options.repetitions;
    report["loadSeconds"] = load_seconds;
    report["windowSeconds"] = window_seconds;
    report["cardsInView"] = driver.cards().card_range().size();
    report["cardPageStepPixels"] = driver.card_bar().pageStep();
    report["tablePageStepPixels"] = driver.table_bar().pageStep();
    // Widgets in the window: cards come and go, so the count should not grow with scrolling.
    report["widgets"] = {
        {"shown", widgets_shown}, {"afterSteps", widgets_after_steps}, {"afterScroll", widgets_after_scroll}};
    // A baseline of 0.0 makes timing_json leave out the ratio, which would be 1 here.
    report["baselinePaint"] = timing_json(baseline, 0.0);
    report["swapList"] = timing_json(swap, baseline_median);
    report["cardPage"] = timing_json(card_page, baseline_median);
    report["tablePage"] = timing_json(table_page, baseline_median);
    report["cardScroll"] = {
        {"pages", options.memory_pages},
        {"timing", timing_json(long_scroll, baseline_median)},
        {"thumbnailsDecoded", driver.cards().thumbnails().decode_count() - decoded_before},
        {"thumbnailsCached", driver.cards().thumbnails().cached_count()},
        {"thumbnailCacheCapacity", CardThumbnailCache::DEFAULT_CAPACITY},
        {"residentBytesBefore", resident_before_scroll},
        {"residentBytesAfter", resident_after_scroll},
    };
    report["hostileData"] = hostile;
    report["residentBytesAfterLoad"] = resident_after_load;
    // A window without this panel is not an error; the report then has no queryPanel entry.
    if (auto* const query_panel = window->findChild<RawQueryPanel*>()) {
        report["queryPanel"] = time_query_panel(*query_panel, options.repetitions);
    }
    std::cout << report.dump(4) << "\n";
    // Destroys the window while the application still exists, as Qt needs for widgets. The
    // references in driver dangle from here on.
    window.reset();
    return 0;
}

}  // namespace

// Bad arguments print the usage text and return 1 before the application object is created.
int run_gui_bench(const std::vector<std::string>& arguments) {
    std::optional<GuiBenchOptions> options;
    try {
        options = parse_options(arguments);
    } catch (const std::logic_error&) {
        // A number option that is not a number.
        options.reset();
    }
    if (!options) {
        std::cerr << "Usage: torvix-bench gui --data-dir DIR [--repeat N] [--pages N] [--width W] [--height H] "
                     "[--screenshot PNG] [--page-megabytes N] [--title-kilobytes N] [--hostile-screenshot PNG]\n";
        return 1;
    }
    // Painting is measured without a display unless a platform is chosen explicitly.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform variable has to be set by now, because QApplication, built at the start of run,
    // reads it while starting up.
    return run(*options);
}

}  // namespace torvix
