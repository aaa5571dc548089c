/*
 * Checks the small view classes that read launch, colour, path and address settings out of one
 * in-memory configuration. Tests start from the schema's default values, change the JSON
 * dictionary or a schema entry, and compare what the views return. A view is expected to look its
 * value up at each call, so a change made after it was built shows at once. Where a value or its
 * whole group has the wrong type, the default has to come back instead of an error.
 */
#include <gtest/gtest.h>

#include "build_settings.hpp"
#include "client/config/ansi_config.hpp"
#include "client/config/bbcode_config.hpp"
#include "client/config/config_schema.hpp"
#include "client/config/html_config.hpp"
#include "client/config/open_launch_config.hpp"
#include "client/config/summary_launch_config.hpp"
#include "client/config/update_config.hpp"
#include "common/config/config_test_support.hpp"

namespace torvix::config_test {
namespace {

using Json = OrderedJson;

class ConfigViewsTest : public ::testing::Test {
protected:
    // GoogleTest makes a new fixture object for each test, so edits to this dictionary do not
    // reach the next test.
    MemoryConfig config{CONFIG_SCHEMA.default_value()};
};

// One platform with what both launch views must return for it.
struct LaunchViewCase {
    Platform platform;
    LaunchOption open_option;
    const char* open_command;
    LaunchOption summary_option;
    const char* summary_command;
};

TEST_F(ConfigViewsTest, LaunchViewsReadTheGroupOfThePlatform) {
    Json& launch = config.dictionary()["launch"];
    // Each assignment replaces the whole platform group, so only the two keys given here are
    // present afterwards.
    launch["open"]["linux"] = Json::parse(R"({"launchOption": "none", "customCommand": "linux-open $u"})");
    launch["open"]["windows"] = Json::parse(R"({"launchOption": "Custom", "customCommand": "win-open $u"})");
    launch["summary"]["linux"] = Json::parse(R"({"launchOption": "custom", "customCommand": "linux-view $p"})");
    // Both values are unusable, an unknown option name and a number where a string belongs, so the
    // Windows summary row below expects DEFAULT and an empty command.
    launch["summary"]["windows"] = Json::parse(R"({"launchOption": "bogus", "customCommand": 3})");
    // macOS has no group of its own here and must give the Linux values. UNKNOWN must give the
    // defaults although both groups are filled.
    const std::vector<LaunchViewCase> cases{
        {Platform::LINUX, LaunchOption::NONE, "linux-open $u", LaunchOption::CUSTOM, "linux-view $p"},
        {Platform::MACOS, LaunchOption::NONE, "linux-open $u", LaunchOption::CUSTOM, "linux-view $p"},
        {Platform::WINDOWS, LaunchOption::CUSTOM, "win-open $u", LaunchOption::DEFAULT, ""},
        {Platform::UNKNOWN, LaunchOption::DEFAULT, "", LaunchOption::DEFAULT, ""},
    };
    for (const LaunchViewCase& c : cases) {
        // Names the platform in a failure message, since all rows share the same expectations.
        SCOPED_TRACE(std::string(name_of(c.platform)));
        const OpenLaunchConfig open(config, c.platform);
        const SummaryLaunchConfig summary(config, c.platform);
        EXPECT_EQ(open.launch_option(), c.open_option);
        EXPECT_EQ(open.custom_launch_command(), c.open_command);
        EXPECT_EQ(summary.launch_option(), c.summary_option);
        EXPECT_EQ(summary.custom_launch_command(), c.summary_command);
        // The groups set above hold no key for this, so true has to come from the default, for
        // UNKNOWN as well.
        EXPECT_TRUE(open.custom_launch_as_shell());
        EXPECT_TRUE(summary.custom_launch_as_shell());
    }
}

TEST_F(ConfigViewsTest, LaunchViewOfTheRunningPlatformSeesLaterChanges) {
    const OpenLaunchConfig open(config);
    EXPECT_EQ(open.launch_option(), LaunchOption::DEFAULT);
    // Both groups are set because the view follows the platform the test runs on, which may read
    // either of them.
    EXPECT_TRUE(CONFIG_SCHEMA.launch.open.for_linux.launch_option.try_set_value(config, "none"));
    EXPECT_TRUE(CONFIG_SCHEMA.launch.open.for_windows.launch_option.try_set_value(config, "none"));
    // The view was built before the change, so NONE shows that it kept no copy of the old option.
    // An unknown platform reads neither group and stays at DEFAULT.
    EXPECT_EQ(open.launch_option(), PLATFORM == Platform::UNKNOWN ? LaunchOption::DEFAULT : LaunchOption::NONE);
}

TEST_F(ConfigViewsTest, ColourViewsReadTheirOwnGroupWithDefaultsForUnusableValues) {
    const AnsiConfig ansi(config);
    const BBCodeConfig bbcode(config);
    EXPECT_EQ(ansi.matching_text_colour(), "4;31");
    EXPECT_EQ(bbcode.matching_text_colour(), "#FF0000");

    Json& ansi_colours = config.dictionary()["format"]["ansi"]["colour"];
    // A number is not taken as a colour: the index heading must read "0" below, not "31". The null
    // page name likewise gives "1", while the string "2" for the ellipsis is used.
    ansi_colours["indexHeading"] = 31;
    ansi_colours["ellipsis"] = "2";
    ansi_colours["pageName"] = nullptr;
    // Only the BBCode group gets this colour, so the ANSI tease heading must stay "34" while the
    // BBCode one becomes "#123456".
    config.dictionary()["format"]["bbcode"]["colour"]["teaseHeading"] = "#123456";

    // The getters run while this list is built, so they have to stand after the edits above.
    const std::vector<std::pair<std::string, std::string>> ansi_cases{
        {ansi.index_heading_colour(), "0"},
        {ansi.hits_heading_colour(), "0"},
        {ansi.tease_heading_colour(), "34"},
        {ansi.author_heading_colour(), "32"},
        {ansi.type_heading_colour(), "33"},
        {ansi.date_heading_colour(), "33"},
        {ansi.rating_heading_colour(), "35"},
        {ansi.tags_heading_colour(), "35"},
        {ansi.summary_heading_colour(), "36"},
        {ansi.deleted_heading_colour(), "33;1"},
        {ansi.author_gone_heading_colour(), "35;1"},
        {ansi.page_heading_colour(), "1"},
        {ansi.page_name_colour(), "1"},
        {ansi.matching_text_heading_colour(), "34"},
        {ansi.matching_text_colour(), "4;31"},
        {ansi.ellipsis_colour(), "2"},
    };
    for (const auto& [actual, expected] : ansi_cases) EXPECT_EQ(actual, expected);

    const std::vector<std::pair<std::string, std::string>> bbcode_cases{
        {bbcode.index_heading_colour(), "#808080"},   {bbcode.tease_heading_colour(), "#123456"},
        {bbcode.author_heading_colour(), "#006000"},  {bbcode.summary_heading_colour(), "#007070"},
        {bbcode.deleted_heading_colour(), "#909000"}, {bbcode.author_gone_heading_colour(), "#900090"},
        {bbcode.page_name_colour(), "#000000"},       {bbcode.matching_text_heading_colour(), "#600060"},
        {bbcode.ellipsis_colour(), "#808080"},
    };
    for (const auto& [actual, expected] : bbcode_cases) EXPECT_EQ(actual, expected);
}

TEST_F(ConfigViewsTest, PathAndAddressViewsReadOnEveryAccess) {
    const HtmlConfig html(config);
    const UpdateConfig update(config);
    EXPECT_EQ(html.css_file_path(), std::filesystem::path("default-light.css"));
    EXPECT_EQ(update.backup_directory(), std::filesystem::path("update-backup"));
    EXPECT_EQ(update.update_directory_url(), build_settings::UPDATE_DIRECTORY_URL);

    config.dictionary()["format"]["html"]["cssFilePath"] = "styles/dark.css";
    // Replaces the whole group. The address is stored under updateDirectoryUri, although the
    // getter's name ends in url.
    config.dictionary()["update"] = Json::parse(R"({"backupDirectory": "b", "updateDirectoryUri": "file:///d.json"})");
    EXPECT_EQ(html.css_file_path(), std::filesystem::path("styles/dark.css"));
    EXPECT_EQ(update.backup_directory(), std::filesystem::path("b"));
    EXPECT_EQ(update.update_directory_url(), "file:///d.json");

    // With a string in place of the group there is no key to look up, and the view must return the
    // default directory, not the "b" it gave before.
    config.dictionary()["update"] = "not a group";
    EXPECT_EQ(update.backup_directory(), std::filesystem::path("update-backup"));
}

}  // namespace
}  // namespace torvix::config_test
