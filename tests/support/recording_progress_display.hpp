/*
 * Stands in for a real progress display and stores each call in public fields that a test can read
 * afterwards. The text fields hold the current state, while the lists keep the history in call
 * order. Output sent through the printers is captured in one buffer per kind.
 */
#pragma once

#include <string>
#include <vector>

#include "client/view/progress_display.hpp"
#include "common/output/print/capturing_printer.hpp"

namespace torvix::testing {

// A progress display that keeps everything it is told, for tests.
class RecordingProgressDisplay : public IProgressDisplay {
public:
    void set_subtitle_text(std::string_view text) override { subtitle = text; }
    // A new action makes the finer texts below it out of date, so category and activity are
    // emptied; a new category empties only the activity. The clearing itself adds no entry to the
    // history.
    void set_action_text(std::string_view text) override {
        action = text;
        category.clear();
        activity.clear();
        list_of_status_changes.push_back("action:" + std::string{text});
    }
    void set_activity_category(std::string_view text) override {
        category = text;
        activity.clear();
        list_of_status_changes.push_back("category:" + std::string{text});
    }
    void set_activity_text(std::string_view text) override {
        activity = text;
        list_of_status_changes.push_back("activity:" + std::string{text});
    }
    // Values are kept as they come, without clamping or dropping repeats.
    void set_progress_percentage(int percentage) override { list_of_percentages.push_back(percentage); }

    IPrinter& normal_printer() override { return normal; }
    IPrinter& warning_printer() override { return warning; }
    IPrinter& error_printer() override { return error; }

    // A request for the log sticks: a later call with false does not take it back.
    void prompt_on_exit(bool show_log = true) override {
        prompt_requested = true;
        show_log_requested = show_log_requested || show_log;
    }
    void print_warning_and_prompt_on_exit(std::string_view message) override {
        warning.writeln(message);
        prompt_on_exit(true);
    }
    // Fatal messages have a buffer of their own, so a test can tell them from text written through
    // error_printer().
    void print_fatal_and_prompt_on_exit(std::string_view message) override {
        fatal.writeln(message);
        prompt_on_exit(true);
    }
    // Entries and exits are counted separately, so a test can compare them and see how many scopes
    // were opened.
    void enter_scope() override { ++scope_entries; }
    void leave_scope() override { ++scope_exits; }

    std::string subtitle, action, category, activity;
    std::vector<std::string> list_of_status_changes;
    std::vector<int> list_of_percentages;
    CapturingPrinter normal, warning, error, fatal;
    bool prompt_requested = false;
    bool show_log_requested = false;
    int scope_entries = 0;
    int scope_exits = 0;
};

}  // namespace torvix::testing
