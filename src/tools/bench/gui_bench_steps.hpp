#pragma once

#include <chrono>
#include <functional>
#include <vector>

#include "common/util/json_text.hpp"
#include "tools/bench/bench_timing.hpp"

class QScrollBar;

namespace torvix {

class MainWindow;
class TableListPanel;
class TeaseCardListPanel;
class TextMatchesPanel;

// The times of one kind of step, split into its phases.
struct StepTimes {
    std::vector<double> total;
    std::vector<double> change;
    std::vector<double> events;
    std::vector<double> paint;

    void add(Clock::time_point start, Clock::time_point changed, Clock::time_point settled, Clock::time_point painted);
};

// Drives one shown main window: every step ends with the window painted in full, as the user
// would see it. The paint is a grab: repaint() on the offscreen platform may leave the painting
// to a later frame, and a grab always draws every widget.
class WindowDriver {
public:
    WindowDriver(MainWindow& window, TeaseCardListPanel& cards, TableListPanel& table, TextMatchesPanel& texts)
        : window_(window), cards_(cards), table_(table), texts_(texts) {}

    [[nodiscard]] MainWindow& window() const { return window_; }
    [[nodiscard]] TeaseCardListPanel& cards() const { return cards_; }
    [[nodiscard]] QScrollBar& card_bar() const;
    [[nodiscard]] QScrollBar& table_bar() const;
    [[nodiscard]] QScrollBar& text_bar() const;

    // Times the change itself, then what it queued (timers, layouts, the panels' deferred
    // refreshes, the paints Qt asks for, deferred deletes), then a paint of the whole window.
    void time_step(const std::function<void()>& change, StepTimes& times) const;

private:
    MainWindow& window_;
    TeaseCardListPanel& cards_;
    TableListPanel& table_;
    TextMatchesPanel& texts_;
};

// Median, minimum and maximum of a step, its ratio to the baseline's median when there is one,
// and the medians of its phases, in milliseconds.
[[nodiscard]] OrderedJson timing_json(const StepTimes& times, double baseline_median);

}  // namespace torvix
