/*
 * Checks how arguments become start-up settings and which message the first mistake gives.
 * Arguments are read from left to right: flags stand alone, while a switch with a parameter takes
 * the next argument whatever it is. A mistake ends the parsing with an exception, whose text is
 * compared in full.
 */
#include "client/startup/command_line.hpp"

#include <gtest/gtest.h>

namespace torvix {
namespace {

using Args = std::vector<std::string>;

struct ErrorCase {
    Args arguments;
    std::string message;
};

// Switches must match in spelling and case, so "--No-Load" and "--no-load=1" are both unknown.
// Text without a leading dash, the empty string included, is reported as an unexpected argument
// instead.
TEST(ParseCommandLine, ReportsTheFirstError) {
    const std::vector<ErrorCase> cases{
        {{"foo"}, "Argument 'foo' is unexpected"},
        {{"-x"}, "Switch '-x' is not recognised"},
        {{"--No-Load"}, "Switch '--No-Load' is not recognised"},
        {{"--no-load=1"}, "Switch '--no-load=1' is not recognised"},
        {{""}, "Argument '' is unexpected"},
        {{"--wait-pid"}, "Switch '--wait-pid' missing parameter"},
        {{"--wait-pid", "abc"}, "Switch '--wait-pid' specified with invalid PID parameter 'abc'"},
        {{"--wait-pid", "1.5"}, "Switch '--wait-pid' specified with invalid PID parameter '1.5'"},
        {{"--wait-pid", ""}, "Switch '--wait-pid' specified with invalid PID parameter ''"},
        {{"--wait-pid", "99999999999999999999"},
         "Switch '--wait-pid' specified with invalid PID parameter '99999999999999999999'"},
        // One sign only: "--1" must not wait on process 1.
        {{"--wait-pid", "--1"}, "Switch '--wait-pid' specified with invalid PID parameter '--1'"},
        {{"--wait-pid", "+-7"}, "Switch '--wait-pid' specified with invalid PID parameter '+-7'"},
        {{"--wait-pid", "-+7"}, "Switch '--wait-pid' specified with invalid PID parameter '-+7'"},
        {{"--purge-temp-dir"}, "Switch '--purge-temp-dir' missing parameter"},
        {{"--perform-update"}, "Switch '--perform-update' missing parameter"},
        {{"--perform-update", "a", "--perform-update", "b"}, "Switch '--perform-update' has already been specified"},
        // The missing parameter is found before the repeat.
        {{"--perform-update", "a", "--perform-update"}, "Switch '--perform-update' missing parameter"},
        // Nothing after the first error is looked at.
        {{"bar", "--wait-pid"}, "Argument 'bar' is unexpected"},
    };
    for (const auto& c : cases) {
        try {
            parse_command_line(c.arguments);
            // Reached when nothing was thrown; without it, a wrongly accepted command line would
            // pass unnoticed.
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const CommandLineError& error) {
            EXPECT_EQ(std::string{error.what()}, c.message);
        }
    }
}

TEST(ParseCommandLine, EmptyArgumentsGiveDefaults) { EXPECT_EQ(parse_command_line({}), CommandLine{}); }

// Repeating a flag is allowed, unlike repeating --perform-update with a path.
TEST(ParseCommandLine, FlagsRepeatWithoutFurtherEffect) {
    const auto command_line = parse_command_line({"--no-load", "--no-load", "--startup-quit", "--startup-pause"});
    EXPECT_TRUE(command_line.no_load);
    EXPECT_TRUE(command_line.startup_quit);
    EXPECT_TRUE(command_line.startup_pause);
}

// Spaces around a number and a single sign are accepted: " 7 " gives 7, "+8" gives 8, and -9 stays
// negative. The values keep the order in which they were given.
TEST(ParseCommandLine, CollectsRepeatedParametersInOrder) {
    const auto command_line =
        parse_command_line({"--wait-pid", " 7 ", "--wait-pid", "+8", "--wait-pid", "-9", "--purge-temp-dir", "a",
                            "--purge-temp-dir", "--no-load"});
    EXPECT_EQ(command_line.list_of_pids_to_wait_on, (std::vector<std::int64_t>{7, 8, -9}));
    // A parameter is the very next argument, whatever it looks like.
    EXPECT_EQ(command_line.list_of_temp_directories_to_purge,
              (std::vector<std::filesystem::path>{"a", "--no-load"}));
    // The text "--no-load" was taken as the second directory, so the flag itself stays off.
    EXPECT_FALSE(command_line.no_load);
}

// An empty path leaves the setting absent and does not use up the one permitted occurrence, so the
// later "b" is accepted and does not raise the "already been specified" error.
TEST(ParseCommandLine, AnEmptyUpdatePathDoesNotCountAsGiven) {
    EXPECT_EQ(parse_command_line({"--perform-update", ""}).update_from_sequence_filepath, std::nullopt);
    EXPECT_EQ(parse_command_line({"--perform-update", "", "--perform-update", "b"}).update_from_sequence_filepath,
              std::filesystem::path{"b"});
}

}  // namespace
}  // namespace torvix
