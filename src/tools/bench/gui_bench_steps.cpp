/*
 * Runs one action on the window, times its phases and turns the collected times into JSON.
 * time_step takes four clock readings, StepTimes::add stores their differences, and timing_json
 * reduces them to medians and extremes. Each step appends one entry to all four vectors, so equal
 * indexes belong to the same step.
 */
#include "tools/bench/gui_bench_steps.hpp"

#include <QCoreApplication>
#include <QScrollBar>
#include <algorithm>

#include "client/view/gui/main_window.hpp"
#include "client/view/gui/panels/table_list_panel.hpp"
#include "client/view/gui/panels/table_list_view.hpp"
#include "client/view/gui/panels/tease_card_list_panel.hpp"
#include "client/view/gui/panels/text_matches_panel.hpp"
#include "client/view/gui/widgets/scrollable_canvas.hpp"

namespace torvix {

void StepTimes::add(Clock::time_point start, Clock::time_point changed, Clock::time_point settled,
                    Clock::time_point painted) {
    const auto seconds = [](Clock::time_point from, Clock::time_point to) {
        return std::chrono::duration<double>(to - from).count();
    };
    total.push_back(seconds(start, painted));
    change.push_back(seconds(start, changed));
    events.push_back(seconds(changed, settled));
    paint.push_back(seconds(settled, painted));
}

QScrollBar& WindowDriver::card_bar() const {
    return cards_.scrollable_canvas().scroll_bar();
}

QScrollBar& WindowDriver::table_bar() const {
    return *table_.view().verticalScrollBar();
}

QScrollBar& WindowDriver::text_bar() const {
    return texts_.scrollable_canvas().scroll_bar();
}

void WindowDriver::time_step(const std::function<void()>& change, StepTimes& times) const {
    const auto start = Clock::now();
    change();
    const auto changed = Clock::now();
    QCoreApplication::processEvents();
    // A refresh or relayout may still be waiting after one pass, so events are processed until
    // neither panel reports one. The limit of 100 passes keeps a panel that never settles from
    // hanging the benchmark.
    for (int pass = 0; pass < 100 && (cards_.is_refresh_pending() || texts_.pending_relayout_start()); ++pass) {
        QCoreApplication::processEvents();
    }
    // The event loop would delete the cards that left the view now; outside one (no exec()
    // here) they would pile up hidden and slow every later paint.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Taken after the deferred deletes, so their cost counts as events and not as paint.
    const auto settled = Clock::now();
    (void)window_.grab();
    times.add(start, changed, settled, Clock::now());
}

// Needs at least one recorded step, because the results of min_element and max_element are
// dereferenced. The phase medians are taken separately and need not add up to the median of the
// totals.
OrderedJson timing_json(const StepTimes& times, double baseline_median) {
    const double median = median_of(times.total);
    OrderedJson json;
    json["medianMs"] = median * 1000.0;
    json["minMs"] = *std::min_element(times.total.begin(), times.total.end()) * 1000.0;
    json["maxMs"] = *std::max_element(times.total.begin(), times.total.end()) * 1000.0;
    if (baseline_median > 0.0) json["ratioToBaseline"] = median / baseline_median;
    // Where the time goes: the change itself, the events it queued, the full paint.
    json["phaseMedianMs"] = {{"change", median_of(times.change) * 1000.0},
                             {"events", median_of(times.events) * 1000.0},
                             {"paint", median_of(times.paint) * 1000.0}};
    return json;
}

}  // namespace torvix
