#pragma once

#include "client/view/progress_display.hpp"

namespace torvix {

// Writes the same line to two printers; the first one answers for the line state.
class TeePrinter final : public IPrinter {
public:
    TeePrinter(IPrinter& first, IPrinter& second) : first_(first), second_(second) {}
    void write(std::string_view text) override;
    void writeln(std::string_view text = {}) override;
    [[nodiscard]] bool is_on_new_line() const override { return first_.is_on_new_line(); }

private:
    IPrinter& first_;
    IPrinter& second_;
};

// A progress display shown in `shown` whose every call also reaches `echo`: the desktop
// application keeps a copy of its start-up log on the standard error that way.
class TeeProgressDisplay final : public IProgressDisplay {
public:
    TeeProgressDisplay(IProgressDisplay& shown, IProgressDisplay& echo);

    void set_subtitle_text(std::string_view text) override;
    void set_action_text(std::string_view text) override;
    void set_activity_category(std::string_view text) override;
    void set_activity_text(std::string_view text) override;
    void set_progress_percentage(int percentage) override;

    IPrinter& normal_printer() override { return normal_; }
    IPrinter& warning_printer() override { return warning_; }
    IPrinter& error_printer() override { return error_; }

    void prompt_on_exit(bool show_log = true) override;
    void print_warning_and_prompt_on_exit(std::string_view message) override;
    void print_fatal_and_prompt_on_exit(std::string_view message) override;

    void enter_scope() override;
    void leave_scope() override;

private:
    IProgressDisplay& shown_;
    IProgressDisplay& echo_;
    TeePrinter normal_;
    TeePrinter warning_;
    TeePrinter error_;
};

}  // namespace torvix
