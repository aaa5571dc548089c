/*
 * Fills the window with very long titles and one very long page and times how it copes.
 * time_hostile_data remembers the window's list, selection and abbreviation, builds the teases,
 * runs the timed rounds, shows everything at once for a picture and an idle measurement, and then
 * puts the remembered values back. Its changes to the window run inside driver.time_step, apart
 * from that restoring. The restoring must come before the return, since the teases are locals and
 * the match lists refer to them.
 */
#include "tools/bench/hostile_data_bench.hpp"

#include <QEventLoop>
#include <QTimer>
#include <QScrollBar>
#include <ctime>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "client/database/tease.hpp"
#include "client/query/field_match.hpp"
#include "client/query/tease_match.hpp"
#include "client/view/gui/main_window.hpp"
#include "tools/bench/gui_bench_steps.hpp"

namespace torvix {

namespace {

// Words of a sentence, over and over, to the given length.
std::string words_of_length(std::size_t length) {
    std::string text;
    // Leaves room for the overshoot: the longest word, such as "word999 ", has 8 characters, so
    // the loop passes length by at most 7 before the cut.
    text.reserve(length + 16);
    for (int word = 0; text.size() < length; ++word) text += "word" + std::to_string(word % 1000) + ' ';
    text.resize(length);
    return text;
}

Tease long_title_tease(int number, const std::string& title) {
    TeaseFields fields;
    fields.tease_id = number;
    fields.author = std::make_shared<const Author>(number, "Author" + std::to_string(number), false);
    fields.title = title;
    // substr stops at the end of the text, so a title shorter than 4096 bytes is used whole.
    fields.summary = title.substr(0, 4096);
    fields.rating = 3.5;
    return Tease(std::move(fields));
}

// A title match every thousand characters, as a common word would give.
ListOfFieldMatches title_matches(std::size_t title_length) {
    std::vector<Indices> spans;
    // Each span covers four characters and ends before the title does: a length of 2048 gives 0 to
    // 4, 1000 to 1004 and 2000 to 2004, and a title of four characters or fewer gives none.
    for (std::size_t start = 0; start + 4 < title_length; start += 1000) {
        spans.push_back({static_cast<int>(start), static_cast<int>(start) + 4});
    }
    ListOfFieldMatches matches;
    matches.push_back(std::make_shared<FieldItemMatch>(TeaseProperty::TITLE, std::move(spans)));
    return matches;
}

Tease long_page_tease(int megabytes) {
    TeaseFields fields;
    fields.tease_id = 1;
    fields.author = std::make_shared<const Author>(1, "Someone", false);
    fields.title = "A tease with a long page";
    TeasePageListBuilder pages;
    // The cast comes before the shift so that the product is worked out in size_t: 2 gives 2097152
    // bytes, while a 32-bit int would overflow from 2048 megabytes on.
    pages.add("start", words_of_length(static_cast<std::size_t>(megabytes) << 20));
    pages.add("after", "The page after the long one.");
    fields.list_of_pages = pages.build();
    return Tease(std::move(fields));
}

}  // namespace

OrderedJson time_hostile_data(const WindowDriver& driver, const HostileDataOptions& options, double baseline_median) {
    MainWindowValues& values = driver.window().values();
    const TeaseMatchList earlier_list = values.list_of_tease_matches.get();
    const std::optional<int> earlier_selection = values.selected_tease_index.get();
    const bool earlier_abbreviate = values.abbreviate_text.get();

    // The teases outlive every list that refers to them: the window shows its earlier list
    // again before they go.
    const std::string title = words_of_length(static_cast<std::size_t>(options.title_bytes));
    std::vector<Tease> titled;
    titled.reserve(static_cast<std::size_t>(options.title_teases));
    for (int number = 1; number <= options.title_teases; ++number) titled.push_back(long_title_tease(number, title));
    std::vector<TeaseMatch> forwards;
    // Starts only once titled is complete, so no later push_back can move a tease that a match
    // refers to.
    for (std::size_t index = 0; index < titled.size(); ++index) {
        forwards.emplace_back(static_cast<int>(index) + 1, titled[index], title_matches(title.size()));
    }
    // Copies the matches in reverse order; this has to happen before forwards is moved from in the
    // next statement.
    std::vector<TeaseMatch> backwards(forwards.rbegin(), forwards.rend());
    const TeaseMatchList title_lists[] = {make_tease_match_list(std::move(forwards)),
                                          make_tease_match_list(std::move(backwards))};

    const Tease paged = long_page_tease(options.page_megabytes);
    const TeasePage& long_page = paged.list_of_pages()[0];
    ListOfFieldMatches page_matches;
    // The span 0 to 4 covers the first "word" of the page at index 0.
    page_matches.push_back(std::make_shared<FieldPageListMatch>(long_page, 0, std::vector<Indices>{{0, 4}}));
    const TeaseMatchList page_list = make_tease_match_list({TeaseMatch(1, paged, std::move(page_matches))});

    StepTimes swap_titles;
    StepTimes paint_titles;
    StepTimes table_page;
    StepTimes card_page;
    StepTimes select_page;
    StepTimes page_end;
    StepTimes unused;
    // The scrollable height of the text panel at the end of the long page.
    int text_height = 0;
    for (int r = 0; r < options.repetitions; ++r) {
        driver.time_step([&] { values.list_of_tease_matches.set(title_lists[r % 2]); }, swap_titles);
        driver.time_step([] {}, paint_titles);
        driver.time_step(
            [&] { driver.table_bar().setValue(driver.table_bar().value() + driver.table_bar().pageStep()); },
            table_page);
        driver.time_step([&] { driver.card_bar().setValue(driver.card_bar().value() + driver.card_bar().pageStep()); },
                         card_page);

        // Bringing in the page list is timed into unused, so that select_page measures the
        // selection alone.
        driver.time_step(
            [&] {
                values.abbreviate_text.set(false);
                values.list_of_tease_matches.set(page_list);
            },
            unused);
        driver.time_step([&] { values.selected_tease_index.set(0); }, select_page);
        driver.time_step([&] { driver.text_bar().setValue(driver.text_bar().maximum()); }, page_end);
        // The maximum is the furthest position the view can start at, so adding one visible page
        // gives the whole height.
        text_height = driver.text_bar().maximum() + driver.text_bar().pageStep();
        // Clears the selection before the next round brings a title list back.
        driver.time_step([&] { values.selected_tease_index.set(std::nullopt); }, unused);
    }

    // All of it at once, the long page selected: what the window looks like, and what it does
    // while nobody touches it.
    std::vector<TeaseMatch> everything{page_list->front()};
    everything.insert(everything.end(), title_lists[0]->begin(), title_lists[0]->end());
    driver.time_step(
        [&] {
            // Moving from everything relies on time_step calling the change exactly once.
            values.list_of_tease_matches.set(make_tease_match_list(std::move(everything)));
            values.selected_tease_index.set(0);
        },
        unused);
    if (!options.screenshot.empty() &&
        !driver.window().grab().save(QString::fromStdString(options.screenshot.string()))) {
        std::cerr << "torvix-bench gui: unable to save " << options.screenshot << "\n";
    }
    // A real idle second: the loop sleeps until an event or the timer wakes it.
    const std::clock_t processor_before = std::clock();
    QEventLoop idle;
    QTimer::singleShot(1000, &idle, &QEventLoop::quit);
    idle.exec();
    // std::clock counts processor time, not elapsed time, so a loop that sleeps through the second
    // gives nearly 0 and one busy thread about 1000.
    const double idle_processor_ms = 1000.0 * static_cast<double>(std::clock() - processor_before) / CLOCKS_PER_SEC;

    // The list goes back before the selection, because the earlier index is a position in that
    // list.
    values.list_of_tease_matches.set(earlier_list);
    values.selected_tease_index.set(earlier_selection);
    values.abbreviate_text.set(earlier_abbreviate);
    // Lets the window act on the restored values before the local teases are destroyed on return.
    driver.time_step([] {}, unused);

    OrderedJson json;
    json["titleTeases"] = options.title_teases;
    json["titleBytes"] = options.title_bytes;
    json["pageBytes"] = long_page.text().size();
    json["swapMegabyteTitles"] = timing_json(swap_titles, baseline_median);
    json["paintMegabyteTitles"] = timing_json(paint_titles, baseline_median);
    json["tablePageMegabyteTitles"] = timing_json(table_page, baseline_median);
    json["cardPageMegabyteTitles"] = timing_json(card_page, baseline_median);
    json["selectLongPage"] = timing_json(select_page, baseline_median);
    json["longPageToEnd"] = timing_json(page_end, baseline_median);
    json["longPageScrollHeight"] = text_height;
    json["idleProcessorMsInOneSecond"] = idle_processor_ms;
    return json;
}

}  // namespace torvix
