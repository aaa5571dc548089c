#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "client/view/progress_display.hpp"
#include "common/output/print/capturing_printer.hpp"

namespace torvix::fuzz {

// A progress display that keeps its log in memory; the loaders' error lines are what the
// targets check.
class FuzzProgressDisplay final : public IProgressDisplay {
public:
    void set_subtitle_text(std::string_view) override {}
    void set_action_text(std::string_view) override {}
    void set_activity_category(std::string_view) override {}
    void set_activity_text(std::string_view) override {}
    void set_progress_percentage(int) override {}
    IPrinter& normal_printer() override { return normal_; }
    IPrinter& warning_printer() override { return warning_; }
    IPrinter& error_printer() override { return error_; }
    void prompt_on_exit(bool) override {}
    void print_warning_and_prompt_on_exit(std::string_view message) override { warning_.writeln(message); }
    void print_fatal_and_prompt_on_exit(std::string_view message) override { error_.writeln(message); }
    void enter_scope() override {}
    void leave_scope() override {}

    [[nodiscard]] PercentageSlice whole_slice() const {
        return PercentageSlice(0, 100, [](int) {});
    }

    // The error printer's lines, without the final empty one.
    [[nodiscard]] std::vector<std::string> error_lines() const;

private:
    CapturingPrinter normal_;
    CapturingPrinter warning_;
    CapturingPrinter error_;
};

}  // namespace torvix::fuzz
