#pragma once

#include <string>

#include "client/view/progress_display.hpp"

namespace torvix::cli {

// Passes a data-set load through to a display and notes whether the tease database reported
// an error while it was loading, so that a tool can tell a catalogue that could not be loaded
// from one without matches. The loader reports under the activity category "Database".
class CatalogueLoadWatch final : public IProgressDisplay {
public:
    // The display is borrowed.
    explicit CatalogueLoadWatch(IProgressDisplay& display);

    [[nodiscard]] bool catalogue_reported_an_error() const { return error_printer_.lines_written() > 0; }

    void set_subtitle_text(std::string_view text) override { display_.set_subtitle_text(text); }
    void set_action_text(std::string_view text) override;
    void set_activity_category(std::string_view text) override;
    void set_activity_text(std::string_view text) override { display_.set_activity_text(text); }
    void set_progress_percentage(int percentage) override { display_.set_progress_percentage(percentage); }

    IPrinter& normal_printer() override { return display_.normal_printer(); }
    IPrinter& warning_printer() override { return display_.warning_printer(); }
    IPrinter& error_printer() override { return error_printer_; }

    void prompt_on_exit(bool show_log = true) override { display_.prompt_on_exit(show_log); }
    void print_warning_and_prompt_on_exit(std::string_view message) override {
        display_.print_warning_and_prompt_on_exit(message);
    }
    void print_fatal_and_prompt_on_exit(std::string_view message) override {
        display_.print_fatal_and_prompt_on_exit(message);
    }

    void enter_scope() override { display_.enter_scope(); }
    void leave_scope() override { display_.leave_scope(); }

private:
    // Forwards every line and counts those written while the catalogue loads.
    class CountingPrinter final : public RedirectablePrinter {
    public:
        using RedirectablePrinter::RedirectablePrinter;
        void write(std::string_view text) override;
        void writeln(std::string_view text = {}) override;
        [[nodiscard]] bool is_on_new_line() const override { return get_target_printer().is_on_new_line(); }
        [[nodiscard]] int lines_written() const { return lines_written_; }
        void set_counting(bool counting) { counting_ = counting; }

    private:
        bool counting_ = false;
        int lines_written_ = 0;
    };

    IProgressDisplay& display_;
    CountingPrinter error_printer_;
};

}  // namespace torvix::cli
