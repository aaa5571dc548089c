/*
 * Verifies that a tee forwards output, progress and exit requests to two displays. Two console
 * displays write to separate streams, so a call that reached just one of them would show up as a
 * difference in text or state. The tee works on the displays it is given, which therefore have to
 * outlive it.
 */
#include "client/view/tee_progress_display.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "client/view/console_progress_display.hpp"

namespace torvix {
namespace {

TEST(TeeProgressDisplayTest, EveryCallReachesBothDisplays) {
    std::ostringstream first_stream;
    std::ostringstream second_stream;
    ConsoleProgressDisplay first(first_stream, false);
    ConsoleProgressDisplay second(second_stream, false);
    TeeProgressDisplay tee(first, second);
    {
        ProgressDisplayScope scope(tee);
        tee.set_action_text("Startup");
        tee.set_progress_percentage(42);
        tee.normal_printer().write("part ");
        // The text so far has no newline, so the printer must report an open line, and the next
        // write continues it without a break.
        EXPECT_FALSE(tee.normal_printer().is_on_new_line());
        tee.normal_printer().writeln("line");
        tee.warning_printer().writeln("careful");
        tee.error_printer().writeln("broken");
        tee.print_fatal_and_prompt_on_exit("Command line error: Argument 'foo' is unexpected");
    }
    const std::string expected =
        "part line\nWarning: careful\nError: broken\nFATAL: Command line error: Argument 'foo' is unexpected\n";
    EXPECT_EQ(first_stream.str(), expected);
    EXPECT_EQ(second_stream.str(), expected);
    for (const ConsoleProgressDisplay* display : {&first, &second}) {
        // Plain output never shows the percentage, so it is read from each display instead.
        EXPECT_EQ(display->progress_percentage(), 42);
        EXPECT_TRUE(display->is_prompt_requested());
        EXPECT_TRUE(display->is_show_log_requested());
    }
}

TEST(TeeProgressDisplayTest, PromptWithoutLogIsPassedOn) {
    std::ostringstream first_stream;
    std::ostringstream second_stream;
    ConsoleProgressDisplay first(first_stream, false);
    ConsoleProgressDisplay second(second_stream, false);
    TeeProgressDisplay tee(first, second);
    // False asks for the prompt without the log. The warning further down then turns the log
    // request on, so the earlier call does not block it.
    tee.prompt_on_exit(false);
    EXPECT_TRUE(first.is_prompt_requested());
    EXPECT_FALSE(second.is_show_log_requested());
    tee.print_warning_and_prompt_on_exit("no new application");
    EXPECT_EQ(second_stream.str(), "Warning: no new application\n");
    EXPECT_TRUE(second.is_show_log_requested());
}

}  // namespace
}  // namespace torvix
