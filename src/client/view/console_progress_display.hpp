#pragma once

#include <memory>
#include <ostream>
#include <string>

#include "client/view/progress_display.hpp"
#include "common/output/print/prefixing_printer.hpp"

namespace torvix {

// The terminal's progress display for the command-line tools: log lines go to a stream
// (standard error); on a terminal a one-line progress bar is redrawn in place below the log,
// elsewhere only plain lines are written.
class ConsoleProgressDisplay : public IProgressDisplay {
public:
    // quiet: only error and fatal lines are written.
    ConsoleProgressDisplay(std::ostream& stream, bool is_terminal, bool quiet = false);
    ~ConsoleProgressDisplay() override;

    static bool standard_error_is_terminal();

    void set_subtitle_text(std::string_view text) override;
    void set_action_text(std::string_view text) override;
    void set_activity_category(std::string_view text) override;
    void set_activity_text(std::string_view text) override;
    void set_progress_percentage(int percentage) override;

    IPrinter& normal_printer() override { return *normal_; }
    IPrinter& warning_printer() override { return *warning_; }
    IPrinter& error_printer() override { return *error_; }

    void prompt_on_exit(bool show_log = true) override;
    void print_warning_and_prompt_on_exit(std::string_view message) override;
    void print_fatal_and_prompt_on_exit(std::string_view message) override;

    void enter_scope() override;
    void leave_scope() override;

    [[nodiscard]] bool is_prompt_requested() const { return prompt_requested_; }
    [[nodiscard]] bool is_show_log_requested() const { return show_log_requested_; }
    [[nodiscard]] int progress_percentage() const { return percentage_; }

private:
    class StreamPrinter;
    class NullPrinter;

    void before_log_output();
    void after_log_output(bool on_new_line);
    void redraw_bar();
    void clear_bar();
    [[nodiscard]] std::string bar_text() const;

    std::ostream& stream_;
    bool is_terminal_;
    bool bar_shown_ = false;
    bool in_scope_ = false;
    bool prompt_requested_ = false;
    bool show_log_requested_ = false;
    std::string subtitle_;
    std::string action_;
    std::string category_;
    std::string activity_;
    int percentage_ = 0;

    std::unique_ptr<IPrinter> stream_printer_;
    std::unique_ptr<IPrinter> null_printer_;
    IPrinter* normal_ = nullptr;
    std::unique_ptr<PrefixingPrinter> warning_;
    std::unique_ptr<PrefixingPrinter> error_;
    std::unique_ptr<PrefixingPrinter> fatal_;
};

}  // namespace torvix
