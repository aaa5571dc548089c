/*
 * Checks two ways of dealing with control characters in text bound for a terminal: stripping
 * removes them, showing puts one U+FFFD in place of each. The same table drives both functions,
 * and a last test checks that ControlShowingPrinter applies the showing to what it passes on to
 * another printer.
 */
#include "client/output/terminal_text.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "client/output/control_showing_printer.hpp"
#include "common/output/print/capturing_printer.hpp"

namespace torvix {
namespace {

const std::string SHOWN = "\uFFFD";

struct TerminalTextCase {
    std::string name;
    std::string text;
    std::string stripped;
    std::string shown;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const TerminalTextCase& test_case, std::ostream* os) {
    *os << "'" << test_case.name << "'";
}

class TerminalTextTest : public ::testing::TestWithParam<TerminalTextCase> {};

// Only the control character itself is affected: for an escape sequence the ESC goes, while its
// printable rest "[2J" stays.
TEST_P(TerminalTextTest, StripsOrShowsEveryControlButLineFeedAndTab) {
    EXPECT_EQ(strip_terminal_controls(GetParam().text), GetParam().stripped);
    EXPECT_EQ(show_terminal_controls(GetParam().text), GetParam().shown);
}

// The explicit length 6 keeps the embedded NUL, which would otherwise end the string. The split
// literals stop a hex escape from swallowing the following b. Stripping keeps bytes that are not
// valid UTF-8, while showing replaces them.
INSTANTIATE_TEST_SUITE_P(
    Cases, TerminalTextTest,
    ::testing::Values(TerminalTextCase{"PlainText", "Caf\u00e9 \u732b!", "Caf\u00e9 \u732b!", "Caf\u00e9 \u732b!"},
                      TerminalTextCase{"LineFeedAndTabStay", "a\tb\nc", "a\tb\nc", "a\tb\nc"},
                      TerminalTextCase{"EscapeSequence", "a\x1B[2Jb", "a[2Jb", "a" + SHOWN + "[2Jb"},
                      TerminalTextCase{"OtherC0Controls", std::string("\r\a\b\0\x1F.", 6), ".",
                                       SHOWN + SHOWN + SHOWN + SHOWN + SHOWN + "."},
                      TerminalTextCase{"Delete", "x\x7Fy", "xy", "x" + SHOWN + "y"},
                      TerminalTextCase{"C1Controls", "\u0080a\u0085\u009B\u009F", "a",
                                       SHOWN + "a" + SHOWN + SHOWN + SHOWN},
                      TerminalTextCase{"FirstCharactersAfterC1Stay", "\u00A0\u00FF", "\u00A0\u00FF", "\u00A0\u00FF"},
                      TerminalTextCase{"InvalidBytesAreKeptOrShown",
                                       "a\x9B"
                                       "b\xC2",
                                       "a\x9B"
                                       "b\xC2",
                                       "a" + SHOWN + "b" + SHOWN},
                      TerminalTextCase{"ReplacementCharacterItself", SHOWN, SHOWN, SHOWN},
                      TerminalTextCase{"Empty", "", "", ""}),
    [](const ::testing::TestParamInfo<TerminalTextCase>& info) { return info.param.name; });

// The new-line state follows the text written through the wrapper: false after an unfinished line,
// true after writeln.
TEST(ControlShowingPrinterTest, ShowsControlsInEveryWrite) {
    CapturingPrinter target;
    ControlShowingPrinter printer(target);
    printer.write("a\x1B[1m");
    EXPECT_FALSE(printer.is_on_new_line());
    printer.writeln("b\x07");
    EXPECT_TRUE(printer.is_on_new_line());
    EXPECT_EQ(target.text(), "a" + SHOWN + "[1mb" + SHOWN + "\n");
}

}  // namespace
}  // namespace torvix
