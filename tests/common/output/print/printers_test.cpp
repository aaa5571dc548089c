/*
 * Pins down the text each printer passes on and what it reports about being on a new line. The
 * tests write in small pieces, because that state has to carry over from one call to the next. The
 * debug and prefixing printers wrap a CapturingPrinter, whose text shows what got through.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "common/output/print/capturing_printer.hpp"
#include "common/output/print/debug_printer.hpp"
#include "common/output/print/file_printer.hpp"
#include "common/output/print/prefixing_printer.hpp"

namespace torvix {
namespace {

TEST(CapturingPrinter, StartsOnNewLineAndTracksTheLastCharacter) {
    CapturingPrinter printer;
    EXPECT_TRUE(printer.is_on_new_line());
    printer.write("a\nb");
    EXPECT_FALSE(printer.is_on_new_line());
    // An empty write has no last character, so the state must stay as it was, here and after "c\n"
    // below.
    printer.write("");
    EXPECT_FALSE(printer.is_on_new_line());
    printer.write("c\n");
    EXPECT_TRUE(printer.is_on_new_line());
    printer.write("");
    EXPECT_TRUE(printer.is_on_new_line());
    EXPECT_EQ(printer.text(), "a\nbc\n");
}

TEST(CapturingPrinter, WritelnAddsOneNewline) {
    CapturingPrinter printer;
    printer.write("x");
    printer.writeln();
    printer.writeln("");
    printer.writeln("line");
    EXPECT_TRUE(printer.is_on_new_line());
    EXPECT_EQ(printer.text(), "x\n\nline\n");
}

TEST(CapturingPrinter, ClearKeepsTheNewLineState) {
    CapturingPrinter printer;
    printer.write("partial");
    printer.clear();
    EXPECT_EQ(printer.text(), "");
    EXPECT_FALSE(printer.is_on_new_line());
}

TEST(FilePrinter, StartsNotOnNewLineAndWritesThrough) {
    std::ostringstream stream;
    FilePrinter printer(stream);
    // Unlike CapturingPrinter, this one does not assume that its stream starts on a fresh line.
    EXPECT_FALSE(printer.is_on_new_line());
    printer.write("");
    EXPECT_FALSE(printer.is_on_new_line());
    printer.write("a\n");
    EXPECT_TRUE(printer.is_on_new_line());
    printer.write("b\nc");
    EXPECT_FALSE(printer.is_on_new_line());
    printer.writeln();
    EXPECT_TRUE(printer.is_on_new_line());
    EXPECT_EQ(stream.str(), "a\nb\nc\n");
}

TEST(DebugPrinter, ForwardsOnlyWhileEnabledAndAsksTargetForState) {
    CapturingPrinter target;
    DebugPrinter printer(target);
    EXPECT_FALSE(printer.enabled());
    target.write("x");
    printer.writeln("hidden");
    printer.write("hidden");
    EXPECT_EQ(target.text(), "x");
    // The answer comes from the target, which holds "x", and not from the hidden writeln.
    EXPECT_FALSE(printer.is_on_new_line());
    printer.set_enabled(true);
    printer.writeln("shown");
    EXPECT_EQ(target.text(), "xshown\n");
    EXPECT_TRUE(printer.is_on_new_line());

    CapturingPrinter other;
    printer.set_target_printer(other);
    printer.write("y");
    EXPECT_EQ(&printer.get_target_printer(), &other);
    EXPECT_EQ(other.text(), "y");
}

TEST(PrefixingPrinter, PrefixesEveryLine) {
    CapturingPrinter target;
    PrefixingPrinter printer(target, "Warning: ");
    printer.writeln("one");
    // The prefix belongs to the start of a line, not to a call: "thr" gets one and the following
    // "ee" continues that line without another.
    printer.write("two\nthr");
    printer.writeln("ee");
    printer.writeln("four\nfive");
    EXPECT_EQ(target.text(), "Warning: one\nWarning: two\nWarning: three\nWarning: four\nWarning: five\n");
}

}  // namespace
}  // namespace torvix
