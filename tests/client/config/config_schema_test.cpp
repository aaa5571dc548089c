/*
 * Checks the config schema itself: its default document, the order of its tree and the paths of
 * its entries. The expected defaults come from a data file in which the build's own address is
 * filled in, and both default_value() and an empty map completed by try_add_missing must match it.
 * A change to a default, a key or the tree therefore needs the data file or the lists here changed
 * with it.
 */
#include "client/config/config_schema.hpp"

#include <gtest/gtest.h>

#include <string>

#include "build_settings.hpp"
#include "common/config/config_test_support.hpp"

namespace torvix::config_test {
namespace {

using Json = OrderedJson;

std::string expected_default_text() {
    std::string text = read_text(std::filesystem::path(TORVIX_TEST_DATA_DIR) / "config" / "default_config.json");
    // The update address is a deployment setting of the build.
    const std::string placeholder = "@UPDATE_DIRECTORY_URL@";
    // The data file must contain the placeholder, because replace throws std::out_of_range when
    // find returns npos.
    text.replace(text.find(placeholder), placeholder.size(), build_settings::UPDATE_DIRECTORY_URL);
    return text;
}

// Lists a group's own leaves before going into its child groups. It adds to paths without clearing
// it, so the caller starts with an empty vector.
void collect_leaf_paths(const IConfigGroup& group, std::vector<std::string>& paths) {
    for (const IConfigLeaf* leaf : group.list_of_child_leaves()) paths.push_back(leaf->full_path());
    for (const IConfigGroup* child : group.list_of_child_groups()) collect_leaf_paths(*child, paths);
}

TEST(ConfigSchemaTest, DefaultDocumentHoldsEveryLeafNestedAsDeclared) {
    // The text is sorted by key, so this checks names, nesting and values but not the order of
    // declaration.
    EXPECT_EQ(to_indented_sorted_json(CONFIG_SCHEMA.default_value()), expected_default_text());
}

TEST(ConfigSchemaTest, TreeHasFortyFiveLeavesInDeclarationOrder) {
    std::vector<std::string> paths;
    collect_leaf_paths(CONFIG_SCHEMA, paths);
    EXPECT_EQ(paths.size(), 45u);
    EXPECT_EQ(CONFIG_SCHEMA.list_of_child_names(),
              (std::vector<std::string>{"configVersion", "update", "launch", "format", "cache"}));
    EXPECT_EQ(CONFIG_SCHEMA.launch.list_of_child_names(), (std::vector<std::string>{"summary", "open"}));
    EXPECT_EQ(CONFIG_SCHEMA.launch.open.list_of_child_names(), (std::vector<std::string>{"windows", "linux"}));
    EXPECT_EQ(CONFIG_SCHEMA.format.list_of_child_names(), (std::vector<std::string>{"ansi", "bbcode", "html"}));
    EXPECT_EQ(CONFIG_SCHEMA.format.ansi.colour.list_of_child_names().front(), "indexHeading");
    EXPECT_EQ(CONFIG_SCHEMA.format.ansi.colour.list_of_child_names().back(), "ellipsis");
}

TEST(ConfigSchemaTest, MembersReachTheirPaths) {
    // Member names and file keys can differ: update_directory_url is stored as
    // 'updateDirectoryUri' and for_windows as 'windows'. Renaming a member is harmless to config
    // files, while changing a path is not.
    const std::vector<std::pair<const IConfigLeaf*, const char*>> cases{
        {&CONFIG_SCHEMA.version, "configVersion"},
        {&CONFIG_SCHEMA.update.backup_directory, "update/backupDirectory"},
        {&CONFIG_SCHEMA.update.update_directory_url, "update/updateDirectoryUri"},
        {&CONFIG_SCHEMA.launch.summary.for_windows.launch_option, "launch/summary/windows/launchOption"},
        {&CONFIG_SCHEMA.launch.open.for_linux.custom_command, "launch/open/linux/customCommand"},
        {&CONFIG_SCHEMA.format.ansi.colour.index_heading, "format/ansi/colour/indexHeading"},
        {&CONFIG_SCHEMA.format.bbcode.colour.matching_text, "format/bbcode/colour/matchingText"},
        {&CONFIG_SCHEMA.format.html.css_file_path, "format/html/cssFilePath"},
        {&CONFIG_SCHEMA.cache.catalogue_snapshot, "cache/catalogueSnapshot"},
    };
    for (const auto& [leaf, path] : cases) EXPECT_EQ(leaf->full_path(), path);
    EXPECT_TRUE(CONFIG_SCHEMA.version.is_protected());
    EXPECT_FALSE(CONFIG_SCHEMA.update.backup_directory.is_protected());
    // With position 0, rfind can match only at the start, so this tests the prefix.
    EXPECT_EQ(std::string(build_settings::UPDATE_DIRECTORY_URL).rfind("https://", 0), 0u);
}

TEST(ConfigSchemaTest, AddingMissingEntriesToAnEmptyMapGivesTheDefaultDocument) {
    Json document = Json::object();
    CapturingPrinter lines;
    EXPECT_TRUE(CONFIG_SCHEMA.try_add_missing(document, lines));
    // A group that is missing as a whole gives one line, yet its entries are all added, as the
    // comparison below shows.
    EXPECT_EQ(lines.text(),
              "Added config entry 'configVersion'\n"
              "Added config entry 'update'\n"
              "Added config entry 'launch'\n"
              "Added config entry 'format'\n"
              "Added config entry 'cache'\n");
    EXPECT_EQ(to_indented_sorted_json(document), expected_default_text());
    CapturingPrinter errors;
    // A document completed from the defaults must pass the schema's own check without a message.
    CONFIG_SCHEMA.validate_existing(document, errors);
    EXPECT_EQ(errors.text(), "");
}

}  // namespace
}  // namespace torvix::config_test
