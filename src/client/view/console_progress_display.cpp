/*
 * Writes log text to one stream and keeps a single-line progress bar below it. Log text passes
 * through a stream printer that calls back into the display, which erases the bar before the text
 * goes out and redraws it once the text has ended its line. The setters store their value and ask
 * for a redraw, which takes place only on a terminal, between enter_scope and leave_scope, and
 * while no log line is unfinished. bar_shown_ records that a bar stands on the current line and
 * must be erased before other output.
 */
#include "client/view/console_progress_display.hpp"

#include <algorithm>

#include "common/system/console.hpp"
#include "common/util/utf8.hpp"

namespace torvix {

namespace {

// Returns to the first column, then erases to the end of the line with an ANSI sequence, so it
// belongs on a terminal only.
constexpr const char* CLEAR_LINE = "\r\033[K";
constexpr int BAR_CELLS = 20;

}  // namespace

// Writes log text to the stream, keeping the progress bar below the log.
class ConsoleProgressDisplay::StreamPrinter : public IPrinter {
public:
    explicit StreamPrinter(ConsoleProgressDisplay& display) : display_(display) {}

    void write(std::string_view text) override {
        // Empty text leaves the line state as it was, and back() below needs at least one
        // character.
        if (text.empty()) return;
        display_.before_log_output();
        display_.stream_ << text;
        // Set before after_log_output, because redraw_bar asks this printer whether the line has
        // ended.
        on_new_line_ = text.back() == '\n';
        display_.after_log_output(on_new_line_);
    }
    void writeln(std::string_view text = {}) override {
        display_.before_log_output();
        display_.stream_ << text << '\n';
        on_new_line_ = true;
        display_.after_log_output(on_new_line_);
    }
    [[nodiscard]] bool is_on_new_line() const override { return on_new_line_; }

private:
    ConsoleProgressDisplay& display_;
    bool on_new_line_ = true;
};

// Drops its text and reports a new line throughout, since nothing written here moves the stream's
// position.
class ConsoleProgressDisplay::NullPrinter : public IPrinter {
public:
    void write(std::string_view) override {}
    void writeln(std::string_view) override {}
    [[nodiscard]] bool is_on_new_line() const override { return true; }
};

// The stream printer receives *this while the display is still being built, which works because
// its constructor only stores the reference.
ConsoleProgressDisplay::ConsoleProgressDisplay(std::ostream& stream, bool is_terminal, bool quiet)
    : stream_(stream),
      is_terminal_(is_terminal),
      stream_printer_(std::make_unique<StreamPrinter>(*this)),
      null_printer_(std::make_unique<NullPrinter>()) {
    // quiet redirects normal and warning lines alone; error and fatal lines are bound to the
    // stream printer directly.
    IPrinter& quiet_or_stream = quiet ? *null_printer_ : *stream_printer_;
    normal_ = &quiet_or_stream;
    warning_ = std::make_unique<PrefixingPrinter>(quiet_or_stream, "Warning: ");
    error_ = std::make_unique<PrefixingPrinter>(*stream_printer_, "Error: ");
    fatal_ = std::make_unique<PrefixingPrinter>(*stream_printer_, "FATAL: ");
}

ConsoleProgressDisplay::~ConsoleProgressDisplay() {
    if (bar_shown_) clear_bar();
}

bool ConsoleProgressDisplay::standard_error_is_terminal() { return is_terminal(StandardStream::STANDARD_ERROR); }

void ConsoleProgressDisplay::set_subtitle_text(std::string_view text) {
    subtitle_ = text;
    redraw_bar();
}

void ConsoleProgressDisplay::set_action_text(std::string_view text) {
    action_ = text;
    // A new action makes the old category and activity stale, just as a new category clears the
    // activity.
    category_.clear();
    activity_.clear();
    redraw_bar();
}

void ConsoleProgressDisplay::set_activity_category(std::string_view text) {
    category_ = text;
    activity_.clear();
    redraw_bar();
}

void ConsoleProgressDisplay::set_activity_text(std::string_view text) {
    activity_ = text;
    redraw_bar();
}

void ConsoleProgressDisplay::set_progress_percentage(int percentage) {
    // The clamp also keeps both cell counts in bar_text from going negative before they are cast
    // to an unsigned size.
    percentage_ = std::clamp(percentage, 0, 100);
    redraw_bar();
}

void ConsoleProgressDisplay::prompt_on_exit(bool show_log) {
    // A terminal keeps its log on screen, so the request is only remembered.
    prompt_requested_ = true;
    show_log_requested_ = show_log_requested_ || show_log;
}

void ConsoleProgressDisplay::print_warning_and_prompt_on_exit(std::string_view message) {
    warning_->writeln(message);
    prompt_on_exit(true);
}

void ConsoleProgressDisplay::print_fatal_and_prompt_on_exit(std::string_view message) {
    fatal_->writeln(message);
    prompt_on_exit(true);
}

void ConsoleProgressDisplay::enter_scope() {
    in_scope_ = true;
    redraw_bar();
}

void ConsoleProgressDisplay::leave_scope() {
    if (bar_shown_) clear_bar();
    in_scope_ = false;
    stream_.flush();
}

void ConsoleProgressDisplay::before_log_output() {
    if (bar_shown_) clear_bar();
}

void ConsoleProgressDisplay::after_log_output(bool on_new_line) {
    // After "Loading" without a line end the bar stays away; a following " done\n" brings it back.
    if (on_new_line) redraw_bar();
    stream_.flush();
}

void ConsoleProgressDisplay::redraw_bar() {
    if (!is_terminal_ || !in_scope_) return;
    // A log line in the making owns the line; the bar comes back when it ends.
    if (!stream_printer_->is_on_new_line()) return;
    stream_ << CLEAR_LINE << bar_text();
    stream_.flush();
    bar_shown_ = true;
}

void ConsoleProgressDisplay::clear_bar() {
    stream_ << CLEAR_LINE;
    bar_shown_ = false;
}

std::string ConsoleProgressDisplay::bar_text() const {
    // Integer division rounds down: 37 percent gives 37 * 20 / 100 = 7 filled cells and 13 empty
    // ones, and the bar is full only at 100.
    const int filled = percentage_ * BAR_CELLS / 100;
    std::string text = "[";
    text.append(static_cast<std::size_t>(filled), '#');
    text.append(static_cast<std::size_t>(BAR_CELLS - filled), '-');
    text += "] ";
    text += std::to_string(percentage_) + "% ";
    text += action_;
    if (!category_.empty()) text += " " + category_ + ":";
    if (!activity_.empty()) text += " " + activity_;
    // Never wrap: a wrapped bar could not be redrawn in place.
    const auto columns = static_cast<std::size_t>(std::max(terminal_columns() - 1, 10));
    if (code_point_count(text) > columns) text = std::string{code_point_slice(text, 0, columns)};
    return text;
}

}  // namespace torvix
