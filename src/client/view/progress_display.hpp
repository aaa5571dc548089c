#pragma once

#include <exception>
#include <functional>
#include <string_view>

#include "common/output/print/printer.hpp"

namespace torvix {

// A status window for long work: a subtitle, three status lines (action, category, activity),
// a percentage and the printers of its log.
class IProgressDisplay {
public:
    virtual ~IProgressDisplay() = default;

    virtual void set_subtitle_text(std::string_view text) = 0;
    // Also clears the category and the activity.
    virtual void set_action_text(std::string_view text) = 0;
    // Also clears the activity.
    virtual void set_activity_category(std::string_view text) = 0;
    virtual void set_activity_text(std::string_view text) = 0;
    virtual void set_progress_percentage(int percentage) = 0;

    virtual IPrinter& normal_printer() = 0;
    virtual IPrinter& warning_printer() = 0;
    virtual IPrinter& error_printer() = 0;

    // When the display's scope ends, wait for the user before closing (showing the log first).
    virtual void prompt_on_exit(bool show_log = true) = 0;
    virtual void print_warning_and_prompt_on_exit(std::string_view message) = 0;
    virtual void print_fatal_and_prompt_on_exit(std::string_view message) = 0;

    // Entering returns once the display is visible; leaving runs a requested prompt, then closes.
    virtual void enter_scope() = 0;
    virtual void leave_scope() = 0;
};

// Holds a progress display's scope open for its own lifetime.
class ProgressDisplayScope {
public:
    explicit ProgressDisplayScope(IProgressDisplay& display) : display_(display) { display_.enter_scope(); }
    ~ProgressDisplayScope() { display_.leave_scope(); }
    ProgressDisplayScope(const ProgressDisplayScope&) = delete;
    ProgressDisplayScope& operator=(const ProgressDisplayScope&) = delete;

    IProgressDisplay& display() { return display_; }

private:
    IProgressDisplay& display_;
};

// Maps a sub-task's 0..100 onto [minimum, maximum] of the overall percentage.
class PercentageSlice {
public:
    using Callback = std::function<void(int)>;

    PercentageSlice(int minimum, int maximum, Callback callback)
        : minimum_(minimum), maximum_(maximum), callback_(std::move(callback)) {}

    void set_progress_percentage(int percentage) const {
        callback_(minimum_ + floor_divide(percentage * (maximum_ - minimum_), 100));
    }

    [[nodiscard]] int minimum() const { return minimum_; }
    [[nodiscard]] int maximum() const { return maximum_; }

private:
    static int floor_divide(int numerator, int denominator) {
        const int quotient = numerator / denominator;
        return (numerator % denominator != 0 && (numerator < 0) != (denominator < 0)) ? quotient - 1 : quotient;
    }

    int minimum_;
    int maximum_;
    Callback callback_;
};

}  // namespace torvix
