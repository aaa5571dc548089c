/*
 * Turns the command-line arguments into catalogue options, a request for the usage text or an
 * error message. It passes over the arguments twice: the first pass only looks for a preset, the
 * second applies the other options on top of it. The first problem found ends the parsing.
 */
#include "tools/mkcatalogue/mkcatalogue_command_line.hpp"

#include <charconv>
#include <optional>

namespace torvix::mkcatalogue {

namespace {

// Accepts only digits that fill the whole text, so "12x", "+5", an empty text, negative numbers
// and values too large for 64 bits all give nullopt.
std::optional<std::int64_t> try_parse_number(const std::string& text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || value < 0) return std::nullopt;
    return value;
}

}  // namespace

MkcatalogueCommand parse_mkcatalogue_command_line(const std::vector<std::string>& arguments) {
    // The preset goes first, wherever it stands, so that the other options can change it.
    CatalogueOptions options;
    // A preset replaces the whole options object, so applying it later would wipe out values
    // already set. If several are given, the last one wins. A "--preset" with no value after it is
    // left for the second pass to report.
    for (std::size_t i = 0; i + 1 < arguments.size(); ++i) {
        if (arguments[i] == "--preset") {
            const auto preset = CatalogueOptions::try_preset(arguments[i + 1]);
            if (!preset) return "Unknown preset '" + arguments[i + 1] + "'";
            options = *preset;
        }
    }
    bool has_out = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& name = arguments[i];
        // Checked before the value test, because help is the only option that takes no value.
        if (name == "--help" || name == "-h") return ShowUsage{};
        if (i + 1 >= arguments.size()) return "Option '" + name + "' needs a value";
        const std::string& value = arguments[++i];
        if (name == "--preset") continue;
        if (name == "--out") {
            options.out_dir = value;
            has_out = true;
            continue;
        }
        if (name == "--dump-text") {
            options.dump_text_dir = value;
            continue;
        }
        // Every option from here on takes a number, so the value is parsed once before the names
        // are compared.
        const auto number = try_parse_number(value);
        if (!number) return "Option '" + name + "' needs a whole number, not '" + value + "'";
        if (name == "--seed") {
            options.seed = static_cast<std::uint64_t>(*number);
        } else if (name == "--teases") {
            options.tease_count = *number;
        } else if (name == "--authors") {
            // From here on some conditions also test the range, so a known name with a bad value,
            // such as "--threads 0" or "--xz-preset 10", falls through to the last branch. That is
            // why its message covers both cases.
            options.author_count = *number;
        } else if (name == "--mean-page-words" && *number >= 1) {
            options.mean_page_words = *number;
        } else if (name == "--max-pages" && *number >= 1) {
            options.max_pages = *number;
        } else if (name == "--threads" && *number >= 1) {
            options.threads = static_cast<std::uint32_t>(*number);
        } else if (name == "--xz-preset" && *number <= 9) {
            options.xz_preset = static_cast<std::uint32_t>(*number);
        } else {
            return "Unknown option or value out of range: '" + name + " " + value + "'";
        }
    }
    // Checked only after the loop, since "--out" may stand anywhere. A flag is used so that the
    // test is whether the option was given, not what its value was.
    if (!has_out) return std::string{"Option '--out' is required"};
    return options;
}

}  // namespace torvix::mkcatalogue
