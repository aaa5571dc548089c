/*
 * Checks how a sub-task's percentage is mapped onto a larger range and what the console display
 * writes for plain output, a terminal and quiet mode. The display writes into a string stream, and
 * a constructor flag says whether that counts as a terminal. The scope object marks the start and
 * end of a run; the tests that use one read the stream after it has closed.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "client/view/console_progress_display.hpp"
#include "client/view/progress_display.hpp"

namespace torvix {
namespace {

TEST(PercentageSlice, MapsASubTaskOntoItsRange) {
    struct Case {
        int minimum, maximum, given, expected;
    };
    // The share of the range is added to its minimum and the fraction cut off: 50% of 5..80 is 5 +
    // 37.5, shown as 42, and 33% of 80..100 is 86.6, shown as 86.
    const std::vector<Case> cases{
        {5, 80, 50, 42}, {5, 80, 100, 80}, {5, 80, 0, 5}, {80, 100, 33, 86}, {0, 5, 66, 3}, {0, 100, 57, 57},
    };
    for (const auto& c : cases) {
        int reported = -1;
        PercentageSlice slice(c.minimum, c.maximum, [&](int percentage) { reported = percentage; });
        slice.set_progress_percentage(c.given);
        EXPECT_EQ(reported, c.expected) << c.minimum << ".." << c.maximum << " at " << c.given;
    }
}

bool has_control_characters(const std::string& text) {
    for (const char c : text) {
        // Plain char may be signed, so without the cast bytes from 0x80 up would be negative and
        // count as control characters.
        if (static_cast<unsigned char>(c) < 0x20 && c != '\n') return true;
    }
    return false;
}

TEST(ConsoleProgressDisplay, WritesPlainPrefixedLinesWhenNotATerminal) {
    std::ostringstream stream;
    ConsoleProgressDisplay display(stream, false);
    {
        ProgressDisplayScope scope(display);
        display.set_action_text("Startup");
        display.set_activity_category("Command line");
        display.set_activity_text("Parse");
        display.set_progress_percentage(40);
        display.normal_printer().writeln("Loading");
        display.warning_printer().writeln("careful");
        // One write with two lines gets the prefix on both. The action, activity and percentage
        // set above leave no trace in plain output.
        display.error_printer().write("bad\nworse\n");
        display.print_fatal_and_prompt_on_exit("Command line error: Argument 'foo' is unexpected");
    }
    EXPECT_EQ(stream.str(),
              "Loading\nWarning: careful\nError: bad\nError: worse\n"
              "FATAL: Command line error: Argument 'foo' is unexpected\n");
    EXPECT_FALSE(has_control_characters(stream.str()));
    EXPECT_TRUE(display.is_prompt_requested());
    EXPECT_TRUE(display.is_show_log_requested());
}

TEST(ConsoleProgressDisplay, RedrawsABarOnATerminalAndClearsItAtTheEnd) {
    std::ostringstream stream;
    ConsoleProgressDisplay display(stream, true);
    {
        ProgressDisplayScope scope(display);
        display.set_action_text("Loading");
        display.set_activity_category("Database");
        display.set_activity_text("Parse");
        display.set_progress_percentage(50);
        display.normal_printer().writeln("line");
    }
    const std::string text = stream.str();
    // At 50% ten of the bar's twenty cells are filled.
    EXPECT_NE(text.find("[##########----------] 50% Loading Database: Parse"), std::string::npos) << text;
    // The log line starts on a cleared line, and the bar is cleared when the scope ends.
    EXPECT_NE(text.find("\r\033[Kline\n"), std::string::npos);
    // The clearing sequence is four characters long: carriage return, escape, bracket and K.
    EXPECT_EQ(text.substr(text.size() - 4), "\r\033[K");
}

TEST(ConsoleProgressDisplay, QuietKeepsOnlyErrors) {
    std::ostringstream stream;
    // The last argument turns quiet mode on, which drops normal and warning lines but still lets
    // errors and the fatal message through.
    ConsoleProgressDisplay display(stream, false, true);
    display.normal_printer().writeln("normal");
    display.warning_printer().writeln("warning");
    display.error_printer().writeln("error");
    display.print_fatal_and_prompt_on_exit("fatal");
    EXPECT_EQ(stream.str(), "Error: error\nFATAL: fatal\n");
}

}  // namespace
}  // namespace torvix
