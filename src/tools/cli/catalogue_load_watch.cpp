/*
 * Forwards a load's progress to the wrapped display and counts writes to its error printer only
 * while the activity category is "Database". A new action text ends the counting until that
 * category is set again.
 */
#include "tools/cli/catalogue_load_watch.hpp"

namespace torvix::cli {

namespace {
constexpr std::string_view DATABASE_CATEGORY = "Database";
}  // namespace

CatalogueLoadWatch::CatalogueLoadWatch(IProgressDisplay& display)
    : display_(display), error_printer_(display.error_printer()) {}

void CatalogueLoadWatch::set_action_text(std::string_view text) {
    error_printer_.set_counting(false);
    display_.set_action_text(text);
}

void CatalogueLoadWatch::set_activity_category(std::string_view text) {
    error_printer_.set_counting(text == DATABASE_CATEGORY);
    display_.set_activity_category(text);
}

void CatalogueLoadWatch::CountingPrinter::write(std::string_view text) {
    // Partial writes count too, so the figure tells whether errors appeared, not how many.
    if (counting_ && !text.empty()) ++lines_written_;
    get_target_printer().write(text);
}

void CatalogueLoadWatch::CountingPrinter::writeln(std::string_view text) {
    if (counting_) ++lines_written_;
    get_target_printer().writeln(text);
}

}  // namespace torvix::cli
