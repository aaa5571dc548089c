#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "client/util/sort_keys.hpp"

namespace torvix::cli {

enum class OutputKind { LIST, SUMMARY, MATCHING, ALL, COUNT, CSV };

inline constexpr int DEFAULT_ABBREVIATION_WIDTH = 40;
inline constexpr std::int64_t DEFAULT_MAX_MATCHES = 10'000'000;

struct CliOptions {
    std::filesystem::path data_dir = ".";
    bool quiet = false;
    OutputKind output = OutputKind::LIST;
    // A formatter name: plain, ansi, bbcode or html.
    std::string format = "plain";
    bool use_highlighting = true;
    std::optional<int> ellipsis_max_width;
    bool show_page_refs = false;
    // In order of precedence.
    std::vector<OrderedSortKey> list_of_sort_keys;
    std::optional<std::int64_t> max_results;
    std::int64_t max_matches = DEFAULT_MAX_MATCHES;
    std::optional<std::filesystem::path> summary_page;
    bool explain = false;
    std::string query;
};

struct ShowHelp {};

// The options, a request for the help text, or the message of an unusable command line.
using CliCommand = std::variant<CliOptions, ShowHelp, std::string>;

[[nodiscard]] CliCommand parse_cli_command_line(const std::vector<std::string>& arguments);

// "KEY[:asc|:desc]"; without a direction the key sorts as its table column does on a first click.
[[nodiscard]] std::optional<OrderedSortKey> try_parse_sort_key(std::string_view text);

extern const char* const CLI_HELP;

}  // namespace torvix::cli
