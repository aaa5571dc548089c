/*
 * Exercises the part of saving settings that needs no widgets: checking variable rows, naming a
 * new row, and storing edits and rows in two JSON files. The fixture loads both stores from a test
 * directory, then the tests hand leaf edits and rows to store_configuration and compare the
 * printed text, the values in memory and the files. Variables are checked before anything is
 * stored, so a bad row leaves both stores and both files as they were. After that the config is
 * saved before the variables, and neither a refused edit nor a config that had failed to load
 * makes the call return false.
 */
#include "client/view/gui/dialogs/config_dialog_save.hpp"

#include <gtest/gtest.h>

#include "common/config/config_test_support.hpp"
#include "common/config/json_config_file.hpp"
#include "common/variables/file_user_variables.hpp"

namespace torvix {
namespace {

using config_test::ConfigTestDirectory;
using config_test::ConfigTestPrinters;
using config_test::read_text;
using config_test::TestSchema;
using config_test::write_text;

struct ValidationCase {
    const char* label;
    std::vector<VariableRow> rows;
    bool valid;
    std::string errors;
};

TEST(ConfigDialogSaveTest, VariableRowsAreCheckedForPatternRepeatsAndBlankNames) {
    // Pattern errors come once per row, repeats once per name, and the blank-name error once per
    // call. In the last case "x y" fails the pattern in two rows, giving two lines, then both "x
    // y" and the blank name are counted twice, and the two blank rows with values "v" and "w"
    // share one final line. A blank name never gets a pattern error.
    const std::vector<ValidationCase> cases{
        {"no rows", {}, true, ""},
        {"one empty row is dropped later", {{"", ""}}, true, ""},
        {"two empty rows", {{"", ""}, {"", ""}}, false, "Variable name '' occurs 2 times\n"},
        {"letters of any script, hyphen, plus", {{"Größe_1-a+b", "x"}, {"b", ""}}, true, ""},
        {"space in a name", {{"my var", "x"}}, false, "Variable name 'my var' does not match pattern [\\w\\-\\+]+\n"},
        {"dollar in a name", {{"$a", "x"}}, false, "Variable name '$a' does not match pattern [\\w\\-\\+]+\n"},
        {"blank name with a value", {{"", "title is x"}}, false, "At least one variable has a blank name\n"},
        {"each repeated name once, in first-seen order",
         {{"b", "1"}, {"a", "2"}, {"b", "3"}, {"a", "4"}, {"b", "5"}},
         false,
         "Variable name 'b' occurs 3 times\nVariable name 'a' occurs 2 times\n"},
        {"every check runs",
         {{"x y", ""}, {"", "v"}, {"", "w"}, {"x y", ""}},
         false,
         "Variable name 'x y' does not match pattern [\\w\\-\\+]+\n"
         "Variable name 'x y' does not match pattern [\\w\\-\\+]+\n"
         "Variable name 'x y' occurs 2 times\n"
         "Variable name '' occurs 2 times\n"
         "At least one variable has a blank name\n"},
    };
    for (const ValidationCase& c : cases) {
        // A fresh printer for each case keeps one case's messages out of the next comparison.
        CapturingPrinter errors;
        EXPECT_EQ(validate_variable_rows(c.rows, errors), c.valid) << c.label;
        EXPECT_EQ(errors.text(), c.errors) << c.label;
    }
}

TEST(ConfigDialogSaveTest, NewVariableNamesTakeTheFirstFreeNumber) {
    EXPECT_EQ(next_new_variable_name({}), "new1");
    // The gap is filled: with 1 and 3 taken the answer is 2, not 4. Below, "new" without a digit
    // takes up no number, and a taken 2 does not stop 1 from being chosen.
    EXPECT_EQ(next_new_variable_name({"new1", "new3", "x"}), "new2");
    EXPECT_EQ(next_new_variable_name({"new2", "new"}), "new1");
}

class StoreConfigurationTest : public ::testing::Test {
protected:
    void SetUp() override {
        write_text(variables_path(), R"({"old": "tag is a", "keep": "tag is b"})");
        variables.load(printers.normal, printers.warning, printers.error);
        config.load(printers.normal, printers.warning, printers.error);
        ASSERT_EQ(printers.error.text(), "");
        // Drops what loading printed, so each test compares only the output of its own
        // store_configuration call.
        printers = {};
    }

    [[nodiscard]] std::filesystem::path config_path() const { return directory.path() / "user-config.json"; }
    [[nodiscard]] std::filesystem::path variables_path() const { return directory.path() / "user-variables.json"; }
    [[nodiscard]] SavePrinters save_printers() { return {printers.normal, printers.warning, printers.error}; }

    // Members are built in this order, and config and variables take their paths from directory,
    // so it has to stay above them, as does schema, which config is given.
    ConfigTestDirectory directory;
    TestSchema schema;
    JsonConfigFile config{config_path(), schema};
    FileUserVariables variables{variables_path()};
    ConfigTestPrinters printers;
};

TEST_F(StoreConfigurationTest, StoresEditsSavesBothFilesAndDropsRenamedAndUnnamedVariables) {
    const std::vector<LeafEdit> edits{{&schema.name, "changed"},
                                      {&schema.format.colour, "blue"},
                                      {&schema.format.launch.option, "none"},
                                      {&schema.format.launch.command, "run $u"}};
    // The first row passes the check and is then dropped. "old" is in no row, so saving removes
    // it: the rows replace the whole stored set instead of being merged into it.
    const std::vector<VariableRow> rows{{"", ""}, {"renamed", "tag is a"}, {"keep", "tag is b"}};
    ASSERT_TRUE(store_configuration(config, edits, variables, rows, save_printers()));

    EXPECT_EQ(printers.normal.text(), "Checking variables\nSaving config file\nSaved config file '" +
                                          config_path().string() + "'\nSaving variables file\nSaved variables to '" +
                                          variables_path().string() + "'\n");
    // The edit to the name leaf is skipped without a message, unlike a refused edit to an ordinary
    // leaf.
    EXPECT_EQ(printers.warning.text() + printers.error.text(), "");
    // The protected leaf is never written.
    EXPECT_EQ(read_text(config_path()),
              "{\n    \"format\": {\n        \"colour\": \"blue\",\n        \"launch\": {\n"
              "            \"command\": \"run $u\",\n            \"option\": \"none\"\n        }\n    },\n"
              "    \"name\": \"anon\"\n}");
    // The file lists names alphabetically, while the list in memory keeps the order of the rows,
    // hence "keep" first here and "renamed" first below.
    EXPECT_EQ(read_text(variables_path()), "{\n    \"keep\": \"tag is b\",\n    \"renamed\": \"tag is a\"\n}");
    EXPECT_EQ(variables.get_list_of_names(), (std::vector<std::string>{"renamed", "keep"}));
}

TEST_F(StoreConfigurationTest, InvalidVariablesStoreNothing) {
    const std::string config_before = read_text(config_path());
    const std::string variables_before = read_text(variables_path());
    const std::vector<LeafEdit> edits{{&schema.format.colour, "blue"}};
    // The colour edit is valid on its own. The space in "my var" makes the call return false
    // before that edit is applied, so colour still reads as its default "red".
    EXPECT_FALSE(store_configuration(config, edits, variables, {{"my var", "x"}}, save_printers()));
    EXPECT_EQ(printers.normal.text(), "Checking variables\n");
    EXPECT_EQ(schema.format.colour.fetch_value_or_default(config), "red");
    EXPECT_EQ(variables.get_list_of_names(), (std::vector<std::string>{"old", "keep"}));
    EXPECT_EQ(read_text(config_path()), config_before);
    EXPECT_EQ(read_text(variables_path()), variables_before);
}

TEST_F(StoreConfigurationTest, ARefusedEditIsReportedButAnUnchangedOneIsNot) {
    // A group that is not a map: its leaves read their defaults and refuse to be set.
    config.dictionary()["format"] = 5;
    // With its group unusable, colour already reads as the default "red", so asking for "red"
    // changes nothing and gives no message. The command differs from what it reads as, so setting
    // it is tried and refused. The call still returns true, since a refused edit does not stop the
    // save.
    const std::vector<LeafEdit> edits{{&schema.format.colour, "red"}, {&schema.format.launch.command, "x"}};
    EXPECT_TRUE(store_configuration(config, edits, variables, {}, save_printers()));
    EXPECT_EQ(printers.error.text(), "Unable to set config entry 'format/launch/command' to 'x'\n");
}

TEST_F(StoreConfigurationTest, AFailedSettingsLoadKeepsTheValuesInMemoryAndWarns) {
    write_text(config_path(), "{not json");
    // A second config object on the same path, because the fixture's own one has already loaded
    // without errors.
    JsonConfigFile broken(config_path(), schema);
    broken.load(printers.normal, printers.warning, printers.error);
    printers = {};
    EXPECT_TRUE(
        store_configuration(broken, {{&schema.format.colour, "blue"}}, variables, {{"a", "b"}}, save_printers()));
    EXPECT_EQ(printers.warning.text(), "Config not saved due to initial loading error\n");
    EXPECT_EQ(schema.format.colour.fetch_value_or_default(broken), "blue");
    // The unreadable file is kept byte for byte, so a user can still repair it by hand, while the
    // edit lives on in memory only.
    EXPECT_EQ(read_text(config_path()), "{not json");
    // The variables are saved even though the config was not, and the single row has replaced both
    // "old" and "keep".
    EXPECT_EQ(read_text(variables_path()), "{\n    \"a\": \"b\"\n}");
}

}  // namespace
}  // namespace torvix
