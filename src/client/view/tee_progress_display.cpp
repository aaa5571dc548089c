/*
 * Passes each printing and progress call on to two targets in turn, holding only references to
 * them, so both displays and their printers must outlive the tee. The shown display is served
 * first, except on entering and leaving the scope, where the echo goes first. An exception from
 * the target served first keeps the call from reaching the other.
 */
#include "client/view/tee_progress_display.hpp"

namespace torvix {

void TeePrinter::write(std::string_view text) {
    first_.write(text);
    second_.write(text);
}

void TeePrinter::writeln(std::string_view text) {
    first_.writeln(text);
    second_.writeln(text);
}

// Fetches the printers once, so later calls do not ask the displays for them again. The shown
// display's printer is the first of each pair and therefore the one that answers for the line
// state.
TeeProgressDisplay::TeeProgressDisplay(IProgressDisplay& shown, IProgressDisplay& echo)
    : shown_(shown),
      echo_(echo),
      normal_(shown.normal_printer(), echo.normal_printer()),
      warning_(shown.warning_printer(), echo.warning_printer()),
      error_(shown.error_printer(), echo.error_printer()) {}

void TeeProgressDisplay::set_subtitle_text(std::string_view text) {
    shown_.set_subtitle_text(text);
    echo_.set_subtitle_text(text);
}

void TeeProgressDisplay::set_action_text(std::string_view text) {
    shown_.set_action_text(text);
    echo_.set_action_text(text);
}

void TeeProgressDisplay::set_activity_category(std::string_view text) {
    shown_.set_activity_category(text);
    echo_.set_activity_category(text);
}

void TeeProgressDisplay::set_activity_text(std::string_view text) {
    shown_.set_activity_text(text);
    echo_.set_activity_text(text);
}

void TeeProgressDisplay::set_progress_percentage(int percentage) {
    shown_.set_progress_percentage(percentage);
    echo_.set_progress_percentage(percentage);
}

void TeeProgressDisplay::prompt_on_exit(bool show_log) {
    shown_.prompt_on_exit(show_log);
    echo_.prompt_on_exit(show_log);
}

void TeeProgressDisplay::print_warning_and_prompt_on_exit(std::string_view message) {
    shown_.print_warning_and_prompt_on_exit(message);
    echo_.print_warning_and_prompt_on_exit(message);
}

void TeeProgressDisplay::print_fatal_and_prompt_on_exit(std::string_view message) {
    shown_.print_fatal_and_prompt_on_exit(message);
    echo_.print_fatal_and_prompt_on_exit(message);
}

void TeeProgressDisplay::enter_scope() {
    // The echo is already open by the time the shown display becomes visible.
    echo_.enter_scope();
    shown_.enter_scope();
}

void TeeProgressDisplay::leave_scope() {
    // The copy is complete before the window waits for the user.
    echo_.leave_scope();
    // This call may last until the user has answered a requested prompt.
    shown_.leave_scope();
}

}  // namespace torvix
