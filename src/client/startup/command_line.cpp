/*
 * Turns the argument list into a CommandLine in one pass with a single index that only moves
 * forward. Switches either set a flag or take the argument after them as their parameter, and
 * anything else ends the parse with an exception, so a caller never receives a half-filled result.
 */
#include "client/startup/command_line.hpp"

#include "common/types/number_parsing.hpp"
#include "common/util/quote.hpp"

namespace torvix {

std::optional<std::int64_t> try_parse_process_id(std::string_view text) { return try_parse_id_text(text); }

CommandLine parse_command_line(const std::vector<std::string>& arguments) {
    CommandLine command_line;
    std::size_t index = 0;
    // Takes the next argument whatever it looks like, even another switch: WAIT_PID followed by
    // NO_LOAD tries to read the latter as a process id. The returned reference points into
    // `arguments`, so no text is copied.
    const auto take_parameter = [&](const std::string& switch_name) -> const std::string& {
        if (index >= arguments.size()) {
            throw CommandLineError("Switch " + in_quotes(switch_name) + " missing parameter");
        }
        return arguments[index++];
    };

    while (index < arguments.size()) {
        const std::string& switch_name = arguments[index++];
        if (switch_name == Argument::NO_LOAD) {
            command_line.no_load = true;
        } else if (switch_name == Argument::STARTUP_PAUSE) {
            command_line.startup_pause = true;
        } else if (switch_name == Argument::STARTUP_QUIT) {
            command_line.startup_quit = true;
        } else if (switch_name == Argument::WAIT_PID) {
            const std::string& pid_text = take_parameter(switch_name);
            const auto pid = try_parse_process_id(pid_text);
            if (!pid) {
                throw CommandLineError("Switch " + in_quotes(switch_name) + " specified with invalid PID parameter " +
                                       in_quotes(pid_text));
            }
            // Repeating the switch adds another entry, in the order given, and duplicates stay.
            command_line.list_of_pids_to_wait_on.push_back(*pid);
        } else if (switch_name == Argument::PURGE_TEMP_DIRECTORY) {
            command_line.list_of_temp_directories_to_purge.emplace_back(take_parameter(switch_name));
        } else if (switch_name == Argument::PERFORM_UPDATE) {
            // The parameter is taken before the check for a repeat, so a repeated switch at the
            // very end reports the missing parameter instead.
            const std::string& path = take_parameter(switch_name);
            if (command_line.update_from_sequence_filepath) {
                throw CommandLineError("Switch " + in_quotes(switch_name) + " has already been specified");
            }
            // An empty path leaves the optional unset, so it doesn't count as specified: "" then
            // "a" gives "a", while "a" then "" throws.
            if (!path.empty()) command_line.update_from_sequence_filepath = path;
        } else if (!switch_name.empty() && switch_name.front() == '-') {
            throw CommandLineError("Switch " + in_quotes(switch_name) + " is not recognised");
        } else {
            throw CommandLineError("Argument " + in_quotes(switch_name) + " is unexpected");
        }
    }
    return command_line;
}

}  // namespace torvix
