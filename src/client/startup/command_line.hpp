#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/system/argument.hpp"
#include "common/util/torvix_error.hpp"

namespace torvix {

struct CommandLine {
    bool no_load = false;
    bool startup_pause = false;
    bool startup_quit = false;
    std::vector<std::int64_t> list_of_pids_to_wait_on;
    std::vector<std::filesystem::path> list_of_temp_directories_to_purge;
    std::optional<std::filesystem::path> update_from_sequence_filepath;

    bool operator==(const CommandLine&) const = default;
};

class CommandLineError : public TorvixError {
public:
    using TorvixError::TorvixError;
};

// Parses the arguments (without the program name) strictly from left to right; the first
// problem raises CommandLineError.
CommandLine parse_command_line(const std::vector<std::string>& arguments);

// A decimal integer with an optional sign and surrounding white space, or nothing.
std::optional<std::int64_t> try_parse_process_id(std::string_view text);

}  // namespace torvix
