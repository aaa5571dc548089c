/*
 * Checks how old config documents are brought to the current layout, first in memory and then
 * through a real file. The table test calls try_migrate_config_for_platform directly and compares
 * its result, both message texts and the changed document. The fixture tests hand the same
 * function to a JsonConfigFile, where the expected messages show the order of a load: read,
 * migrate, add missing entries, save. They also check the backup of the old text and that a failed
 * migration blocks saving. The platform is passed in, so the cases do not depend on the system
 * they run on.
 */
#include "client/config/config_migration.hpp"

#include <gtest/gtest.h>

#include "build_settings.hpp"
#include "client/config/ansi_config.hpp"
#include "client/config/config_schema.hpp"
#include "client/config/open_launch_config.hpp"
#include "common/config/config_test_support.hpp"
#include "common/config/json_config_file.hpp"

namespace torvix::config_test {
namespace {

using Json = OrderedJson;

// Member order does not matter when documents are compared.
nlohmann::json unordered(const Json& document) {
    // Parsing the dump into nlohmann::json sorts the members of each object by key; the order of
    // lists still counts.
    return nlohmann::json::parse(document.dump());
}

// One document and the expected outcome of migrating it. Messages are compared as whole texts, so
// each line needs its line break and an empty string means that nothing may be printed.
// document_after matters for failures too, because the migration changes the document in place and
// may stop part of the way.
struct MigrationCase {
    const char* label;
    Platform platform;
    const char* document;
    ConfigMigrationResult result;
    const char* normal_lines;
    const char* error_lines;
    const char* document_after;
};

// Follows the chain of steps from each starting version. On Linux a version 1 file runs three
// steps: 'commands/browse/customLaunchCommand' first moves under 'linux', is later renamed to
// 'customCommand', and ends as 'launch/summary/linux/customCommand'. A version 3 file runs only
// the last step. On an unknown platform the first step removes both command groups instead of
// moving their options.
TEST(ConfigMigrationTest, StepsMoveTheOldLayoutsToTheCurrentOne) {
    // Some rows hold rules that are easy to miss. A null option, as in the Windows row, is dropped
    // without a message. The v2 step renames 'default.css' to 'default-light.css', but the macOS
    // row starts at version 3 and keeps the old name. Removing 'format/html/css' also drops its
    // extra member 'other'. For version "4" the rest is not looked at, so a 'launch' that is a
    // number still gives NOT_NEEDED.
    const std::vector<MigrationCase> cases{
        {"version 1 on Linux without a launch option", Platform::LINUX,
         R"({"configVersion": "1", "commands": {"browse": {"customLaunchCommand": "b $u"},
             "open": {"launchOption": "custom", "customLaunchCommand": "o $u"}},
             "format": {"html": {"css": {"filePath": "x.css"}}}})",
         ConfigMigrationResult::SUCCESSFUL,
         "* Migrating config from v1 to v2\n"
         "- Created 'commands/browse/linux'\n"
         "- Shifted 'commands/browse/customLaunchCommand' to 'commands/browse/linux/customLaunchCommand'\n"
         "- Created 'commands/open/linux'\n"
         "- Shifted 'commands/open/customLaunchCommand' to 'commands/open/linux/customLaunchCommand'\n"
         "- Shifted 'commands/open/launchOption' to 'commands/open/linux/launchOption'\n"
         "- Changed 'configVersion'\n"
         "* Migrating config from v2 to v3\n"
         "- Shifted 'format/html/css/filePath' to 'format/html/cssFilePath'\n"
         "- Removed 'format/html/css'\n"
         "- Changed 'configVersion'\n"
         "* Migrating config from v3 to v4\n"
         "- Shifted 'commands/browse/linux/customLaunchCommand' to 'commands/browse/linux/customCommand'\n"
         "- Shifted 'commands/browse' to 'commands/summary'\n"
         "- Shifted 'commands/open/linux/customLaunchCommand' to 'commands/open/linux/customCommand'\n"
         "- Shifted 'commands' to 'launch'\n"
         "- Changed 'configVersion'\n",
         "",
         R"({"configVersion": "4", "launch": {"summary": {"linux": {"customCommand": "b $u"}},
             "open": {"linux": {"customCommand": "o $u", "launchOption": "custom"}}},
             "format": {"html": {"cssFilePath": "x.css"}}})"},
        {"version 1 on Windows", Platform::WINDOWS,
         R"({"configVersion": "1", "commands": {"browse": {"launchOption": "none", "customLaunchCommand": null}}})",
         ConfigMigrationResult::SUCCESSFUL,
         "* Migrating config from v1 to v2\n"
         "- Created 'commands/browse/windows'\n"
         "- Shifted 'commands/browse/launchOption' to 'commands/browse/windows/launchOption'\n"
         "- Created 'commands/open/windows'\n"
         "- Created 'commands/open/windows'\n"
         "- Changed 'configVersion'\n"
         "* Migrating config from v2 to v3\n"
         "- Changed 'configVersion'\n"
         "* Migrating config from v3 to v4\n"
         "- Shifted 'commands/browse' to 'commands/summary'\n"
         "- Shifted 'commands' to 'launch'\n"
         "- Changed 'configVersion'\n",
         "",
         R"({"configVersion": "4", "launch": {"summary": {"windows": {"launchOption": "none"}},
             "open": {"windows": {}}}})"},
        {"version 1 on an unknown platform", Platform::UNKNOWN,
         R"({"configVersion": "1", "commands": {"browse": {"launchOption": "none"}, "open": {}}})",
         ConfigMigrationResult::SUCCESSFUL,
         "* Migrating config from v1 to v2\n"
         "- Removed 'commands/browse'\n"
         "- Removed 'commands/open'\n"
         "* Migrating config from v2 to v3\n"
         "- Changed 'configVersion'\n"
         "* Migrating config from v3 to v4\n"
         "- Shifted 'commands' to 'launch'\n"
         "- Changed 'configVersion'\n",
         "", R"({"configVersion": "4", "launch": {}})"},
        {"version 3 on macOS", Platform::MACOS,
         R"({"configVersion": "3", "commands": {"open": {"linux": {"customLaunchCommand": "c"}}},
             "format": {"html": {"cssFilePath": "default.css"}}})",
         ConfigMigrationResult::SUCCESSFUL,
         "* Migrating config from v3 to v4\n"
         "- Shifted 'commands/open/linux/customLaunchCommand' to 'commands/open/linux/customCommand'\n"
         "- Shifted 'commands' to 'launch'\n"
         "- Changed 'configVersion'\n",
         "",
         R"({"configVersion": "4", "launch": {"open": {"linux": {"customCommand": "c"}}},
             "format": {"html": {"cssFilePath": "default.css"}}})"},
        {"current version", Platform::LINUX, R"({"configVersion": "4", "launch": 1})",
         ConfigMigrationResult::NOT_NEEDED, "", "", R"({"configVersion": "4", "launch": 1})"},
        {"version as a number", Platform::LINUX, R"({"configVersion": 4})", ConfigMigrationResult::FAILED, "",
         "Unable to identify current config version because key 'configVersion' is missing or not text\n",
         R"({"configVersion": 4})"},
        {"no version", Platform::LINUX, R"({"update": {}})", ConfigMigrationResult::FAILED, "",
         "Unable to identify current config version because key 'configVersion' is missing or not text\n",
         R"({"update": {}})"},
        {"not a map", Platform::LINUX, "[]", ConfigMigrationResult::FAILED, "",
         "Unable to identify current config version because key 'configVersion' is missing or not text\n", "[]"},
        {"unknown version", Platform::LINUX, R"({"configVersion": "5"})", ConfigMigrationResult::FAILED, "",
         "Unknown config file version '5' specified by key 'configVersion'\n", R"({"configVersion": "5"})"},
        {"failing step keeps its changes and stops the chain", Platform::LINUX,
         R"({"configVersion": "2", "format": {"html": 3}, "commands": {}})", ConfigMigrationResult::FAILED,
         "* Migrating config from v2 to v3\n"
         "- Changed 'configVersion'\n",
         "Failed to find group 'format/html/css' because part 'html' is not a group\n"
         "Failed to find group 'format/html' because part 'html' is not a group\n"
         "Failed to find group 'format/html' because part 'html' is not a group\n",
         R"({"configVersion": "3", "format": {"html": 3}, "commands": {}})"},
        {"group in the way of a new group", Platform::LINUX,
         R"({"configVersion": "1", "commands": {"browse": {"linux": 5, "launchOption": "none"}}})",
         ConfigMigrationResult::FAILED,
         "* Migrating config from v1 to v2\n"
         "- Created 'commands/open/linux'\n"
         "- Created 'commands/open/linux'\n"
         "- Changed 'configVersion'\n",
         "Failed to create group 'commands/browse/linux' because part 'linux' already exists and is not a group\n"
         "Failed to find group 'commands/browse/linux' because part 'linux' is not a group\n"
         "Failed to find group 'commands/browse/linux/customLaunchCommand'\n"
         "Failed to find group 'commands/browse/linux' because part 'linux' is not a group\n"
         "Failed to find group 'commands/browse/linux/launchOption'\n",
         R"({"configVersion": "2", "commands": {"browse": {"linux": 5, "launchOption": "none"},
             "open": {"linux": {}}}})"},
        {"old default style sheet is renamed", Platform::LINUX,
         R"({"configVersion": "2", "format": {"html": {"css": {"filePath": "default.css", "other": 1}}}})",
         ConfigMigrationResult::SUCCESSFUL,
         "* Migrating config from v2 to v3\n"
         "- Shifted 'format/html/css/filePath' to 'format/html/cssFilePath'\n"
         "- Updated 'format/html/cssFilePath'\n"
         "- Removed 'format/html/css'\n"
         "- Changed 'configVersion'\n"
         "* Migrating config from v3 to v4\n"
         "- Changed 'configVersion'\n",
         "", R"({"configVersion": "4", "format": {"html": {"cssFilePath": "default-light.css"}}})"},
    };
    for (const MigrationCase& c : cases) {
        SCOPED_TRACE(c.label);
        Json document = Json::parse(c.document);
        CapturingPrinter normal;
        CapturingPrinter error;
        // Has to run before the other checks, because it fills the printers and changes the
        // document in place.
        EXPECT_EQ(try_migrate_config_for_platform(document, normal, error, c.platform), c.result);
        EXPECT_EQ(normal.text(), c.normal_lines);
        EXPECT_EQ(error.text(), c.error_lines);
        // A failed step keeps what it did: version "2" with 'html' as 3 ends as version "3" with
        // 'commands' still in place, since the v3 step did not run. Documents refused for their
        // version must come back unchanged.
        EXPECT_EQ(unordered(document), unordered(Json::parse(c.document_after)));
    }
}

// Puts the build's own address where the stored expected file has a placeholder, so the comparison
// also holds for a build with another address. Only the first placeholder is replaced, and a text
// without one comes back unchanged.
std::string with_build_address(std::string text) {
    const std::string placeholder = "@UPDATE_DIRECTORY_URL@";
    const auto position = text.find(placeholder);
    if (position != std::string::npos) text.replace(position, placeholder.size(), build_settings::UPDATE_DIRECTORY_URL);
    return text;
}

// GoogleTest makes a new fixture for each test, so the printers start empty. A loop inside one
// test shares them and has to reset them itself.
class ConfigFileLoadingTest : public ::testing::Test {
protected:
    [[nodiscard]] std::filesystem::path config_path() const { return directory.path() / "user-config.json"; }
    [[nodiscard]] std::filesystem::path backup_path() const { return directory.path() / "user-config.json.old"; }
    [[nodiscard]] std::string quoted_path() const { return "'" + config_path().string() + "'"; }

    // Binds the migration to the given platform instead of the one the test runs on. The lambda
    // copies the platform because it is called during load, after this function has returned.
    JsonConfigFile make_file(Platform platform) {
        return JsonConfigFile(config_path(), CONFIG_SCHEMA,
                              [platform](Json& document, IPrinter& normal, IPrinter& error) {
                                  return try_migrate_config_for_platform(document, normal, error, platform);
                              });
    }
    void load(JsonConfigFile& file) { file.load(printers.normal, printers.warning, printers.error); }

    ConfigTestDirectory directory;
    ConfigTestPrinters printers;
};

// Takes an old file through the whole load. Missing entries are added after the migration, so they
// are named under 'launch' and not 'commands', and a missing group such as 'cache' gives one line
// rather than one for each entry in it.
TEST_F(ConfigFileLoadingTest, Version2FileOnLinuxIsMigratedCompletedAndSaved) {
    const std::filesystem::path data = std::filesystem::path(TORVIX_TEST_DATA_DIR) / "config";
    // Kept because the load overwrites the file, and the backup is compared with this text below.
    const std::string old_text = read_text(data / "version2_linux.json");
    write_text(config_path(), old_text);
    JsonConfigFile file = make_file(Platform::LINUX);
    load(file);
    EXPECT_EQ(printers.normal.text(),
              "Loaded config from " + quoted_path() +
                  "\n"
                  "* Migrating config from v2 to v3\n"
                  "- Shifted 'format/html/css/filePath' to 'format/html/cssFilePath'\n"
                  "- Updated 'format/html/cssFilePath'\n"
                  "- Removed 'format/html/css'\n"
                  "- Changed 'configVersion'\n"
                  "* Migrating config from v3 to v4\n"
                  "- Shifted 'commands/browse/linux/customLaunchCommand' to 'commands/browse/linux/customCommand'\n"
                  "- Shifted 'commands/browse' to 'commands/summary'\n"
                  "- Shifted 'commands/open/linux/customLaunchCommand' to 'commands/open/linux/customCommand'\n"
                  "- Shifted 'commands' to 'launch'\n"
                  "- Changed 'configVersion'\n"
                  "Added config entry 'update/updateDirectoryUri'\n"
                  "Added config entry 'launch/summary/windows'\n"
                  "Added config entry 'launch/open/windows'\n"
                  "Added config entry 'format/ansi'\n"
                  "Added config entry 'format/bbcode'\n"
                  "Added config entry 'cache'\n"
                  "Saved config file " +
                  quoted_path() + "\n");
    EXPECT_EQ(printers.warning.text(), "");
    EXPECT_EQ(printers.error.text(), "");
    // Compares the exact text, so indentation and member order count here, unlike in the table
    // test.
    EXPECT_EQ(read_text(config_path()), with_build_address(read_text(data / "version2_linux_migrated.json")));
    // The backup holds the text from before the migration, not a reformatted copy.
    EXPECT_EQ(read_text(backup_path()), old_text);
    EXPECT_TRUE(file.load_was_successful());
}

// The version 1 file has no launch option, so the migration has nothing to move and the schema
// supplies the default afterwards: "b" arrives as 'customCommand', and 'launchOption' becomes
// "default" beside it.
TEST_F(ConfigFileLoadingTest, Version1OptionMissingIsAddedWithItsDefault) {
    write_text(config_path(), R"({"configVersion": "1", "commands": {"browse": {"customLaunchCommand": "b"}}})");
    JsonConfigFile file = make_file(Platform::LINUX);
    load(file);
    const std::string lines = printers.normal.text();
    // The old path must not appear at all, as an absent option is skipped without a message.
    EXPECT_EQ(lines.find("'commands/browse/launchOption'"), std::string::npos);
    EXPECT_NE(lines.find("Added config entry 'launch/summary/linux/launchOption'\n"), std::string::npos) << lines;
    // The const reference keeps the parsed temporary alive to the end of the test.
    const Json& saved = Json::parse(read_text(config_path()));
    EXPECT_EQ(saved["launch"]["summary"]["linux"], Json::parse(R"({"customCommand": "b", "launchOption": "default"})"));
    EXPECT_EQ(printers.error.text(), "");
}

// An unknown key gives a warning and stays in the file. The document is the full default plus one
// key, so nothing is migrated or added and there is no reason to save.
TEST_F(ConfigFileLoadingTest, CurrentVersionWithAnUnknownKeyIsNotSaved) {
    Json document = CONFIG_SCHEMA.default_value();
    document["foo"] = "bar";
    const std::string text = document.dump(2);
    write_text(config_path(), text);
    JsonConfigFile file = make_file(Platform::LINUX);
    load(file);
    EXPECT_EQ(printers.normal.text(), "Loaded config from " + quoted_path() + "\n");
    EXPECT_EQ(printers.warning.text(), "Config entry 'foo' is not recognised\n");
    EXPECT_EQ(printers.error.text(), "");
    // A needless save could write equal JSON with other formatting, so the text itself is compared
    // and there must be no backup.
    EXPECT_EQ(read_text(config_path()), text);
    EXPECT_FALSE(std::filesystem::exists(backup_path()));
}

// A file text that cannot be migrated, with the errors its load must print: first the migration's
// line, then the one from the schema check.
struct FailedLoadCase {
    const char* label;
    const char* text;
    const char* error_lines;
};

// After a failed migration the file on disk must stay as it was, both at load and at a later save.
// The load still goes on to check the document against the schema, which is why each case expects
// a second error. The top level has an empty path, so a list there is reported as entry ''.
TEST_F(ConfigFileLoadingTest, FailedMigrationLeavesTheFileAloneForTheWholeRun) {
    const std::vector<FailedLoadCase> cases{
        {"version as a number", R"({"configVersion": 4, "format": {"ansi": {"colour": {"ellipsis": "7"}}}})",
         "Unable to identify current config version because key 'configVersion' is missing or not text\n"
         "Config entry 'configVersion' is not text\n"},
        {"top level is a list", "[]",
         "Unable to identify current config version because key 'configVersion' is missing or not text\n"
         "Config entry '' is not a group\n"},
    };
    for (const FailedLoadCase& c : cases) {
        SCOPED_TRACE(c.label);
        // The cases share one fixture, so messages and any backup from the previous case are
        // cleared first; remove does nothing when there is no such file.
        printers = {};
        std::filesystem::remove(backup_path());
        write_text(config_path(), c.text);
        JsonConfigFile file = make_file(Platform::LINUX);
        load(file);
        EXPECT_EQ(printers.error.text(), c.error_lines);
        EXPECT_FALSE(file.load_was_successful());
        EXPECT_EQ(read_text(config_path()), c.text);
        EXPECT_FALSE(std::filesystem::exists(backup_path()));

        // Missing entries are filled in memory even so; a list stays as it is and reads defaults.
        EXPECT_EQ(AnsiConfig(file).index_heading_colour(), "0");
        // Neither text holds this option, so the value read has to be the default.
        EXPECT_EQ(OpenLaunchConfig(file, Platform::LINUX).launch_option(), LaunchOption::DEFAULT);

        printers = {};
        // Asks for a change first, so that the save has something to write; the warning below
        // shows that the failed load still blocks it.
        CONFIG_SCHEMA.launch.open.for_linux.launch_option.try_set_value(file, "none");
        file.save(printers.normal, printers.warning, printers.error);
        EXPECT_EQ(printers.normal.text(), "");
        EXPECT_EQ(printers.warning.text(), "Config not saved due to initial loading error\n");
        EXPECT_EQ(printers.error.text(), "");
        EXPECT_EQ(read_text(config_path()), c.text);
    }
}

}  // namespace
}  // namespace torvix::config_test
