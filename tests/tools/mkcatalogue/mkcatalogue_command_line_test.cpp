/*
 * Checks how command line arguments become either catalogue options, an error text or a request
 * for usage. The parser returns a variant, so each test first establishes which alternative it
 * holds before looking at the contents.
 */
#include "tools/mkcatalogue/mkcatalogue_command_line.hpp"

#include <gtest/gtest.h>

namespace torvix::mkcatalogue {
namespace {

TEST(MkcatalogueCommandLineTest, PresetThenOverrides) {
    const auto command =
        parse_mkcatalogue_command_line({"--teases", "10", "--out", "d", "--preset", "large", "--seed", "9"});
    const auto* options = std::get_if<CatalogueOptions>(&command);
    ASSERT_NE(options, nullptr);
    // The explicit 10 comes before --preset in the arguments and must still win, so applying a
    // preset may not overwrite options given earlier.
    EXPECT_EQ(options->tease_count, 10);
    // No argument sets this value, so it must come from the preset.
    EXPECT_EQ(options->mean_page_words, CatalogueOptions::try_preset("large")->mean_page_words);
    EXPECT_EQ(options->seed, 9u);
    EXPECT_EQ(options->out_dir, std::filesystem::path("d"));
    EXPECT_FALSE(options->dump_text_dir.has_value());
}

TEST(MkcatalogueCommandLineTest, BadCommandLinesAreExplained) {
    // Messages are compared in full. An out of range number, such as 12, shares its wording with
    // an unknown option, whereas text that is not a number gets its own message.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
        {{}, "Option '--out' is required"},
        {{"--out"}, "Option '--out' needs a value"},
        {{"--out", "d", "--preset", "huge"}, "Unknown preset 'huge'"},
        {{"--out", "d", "--teases", "many"}, "Option '--teases' needs a whole number, not 'many'"},
        {{"--out", "d", "--xz-preset", "12"}, "Unknown option or value out of range: '--xz-preset 12'"},
        {{"--out", "d", "--colour", "1"}, "Unknown option or value out of range: '--colour 1'"},
    };
    for (const auto& [arguments, message] : cases) {
        const auto command = parse_mkcatalogue_command_line(arguments);
        const auto* error = std::get_if<std::string>(&command);
        // Ends the whole test at the first case that yields no error text, since the next line
        // dereferences the pointer.
        ASSERT_NE(error, nullptr) << message;
        EXPECT_EQ(*error, message);
    }
    EXPECT_TRUE(std::holds_alternative<ShowUsage>(parse_mkcatalogue_command_line({"--help"})));
}

}  // namespace
}  // namespace torvix::mkcatalogue
