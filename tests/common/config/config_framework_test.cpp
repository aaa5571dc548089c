/*
 * Checks the schema tree of groups and leaves against small JSON documents: paths, defaults,
 * lookup, reading, setting, validation, and the removal or addition of entries. Most tests run a
 * table of labelled cases, each parsing its own document and comparing the printed lines or the
 * resulting document with the expected text. The schema describes the settings but holds no
 * values; those live in the document passed to each call. Together the cases fix how missing,
 * null, unknown and wrongly typed entries are treated, which differs from one operation to the
 * next.
 */
#include <gtest/gtest.h>

#include "common/config/config_group.hpp"
#include "common/config/config_leaf.hpp"
#include "common/config/config_test_support.hpp"
#include "common/config/launch_option.hpp"

namespace torvix::config_test {
namespace {

using Json = OrderedJson;

// Serves both as the expected default map and as a document with nothing to add. Its key order
// matters, because the tests compare its dumped text: name before format, and option before
// command.
const Json COMPLETE_DOCUMENT = Json::parse(R"({
    "name": "anon",
    "format": {"colour": "red", "launch": {"option": "default", "command": ""}}
})");

class ConfigFrameworkTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so no test sees a schema used by another.
    TestSchema schema;
};

TEST_F(ConfigFrameworkTest, PathsNamesAndDefaultsFollowTheTree) {
    // The root has an empty name and adds no separator, so a child path reads "format/colour" and
    // not "/format/colour".
    EXPECT_EQ(schema.full_path(), "");
    EXPECT_EQ(schema.key_name(), "");
    EXPECT_EQ(schema.parent(), nullptr);
    const std::vector<std::pair<const IConfigItem*, std::string>> cases{
        {&schema.name, "name"},
        {&schema.format, "format"},
        {&schema.format.colour, "format/colour"},
        {&schema.format.launch, "format/launch"},
        {&schema.format.launch.option, "format/launch/option"},
        {&schema.format.launch.command, "format/launch/command"},
    };
    for (const auto& [item, path] : cases) EXPECT_EQ(item->full_path(), path);
    EXPECT_EQ(schema.format.launch.option.parent(), &schema.format.launch);

    // The default map keeps the declaration order and is built afresh on every call.
    const Json defaults = schema.default_value();
    // Compared as text so that a wrong key order fails too, not just a wrong value.
    EXPECT_EQ(defaults.dump(), COMPLETE_DOCUMENT.dump());
    // An edit to one returned map must not show up in the map returned by the next call.
    Json changed = schema.default_value();
    changed["name"] = "x";
    EXPECT_EQ(schema.default_value(), defaults);

    EXPECT_EQ(schema.format.launch.option.default_value(), Json("default"));
    EXPECT_TRUE(schema.name.is_protected());
    EXPECT_FALSE(schema.format.colour.is_protected());
}

TEST_F(ConfigFrameworkTest, ChildrenAreListedAndFoundByKindInOrder) {
    EXPECT_EQ(schema.list_of_child_names(), (std::vector<std::string>{"name", "format"}));
    EXPECT_EQ(schema.format.list_of_child_names(), (std::vector<std::string>{"colour", "launch"}));
    // The lists by kind hold direct children only: launch is a group too, but sits below format
    // and is absent here.
    EXPECT_EQ(schema.list_of_child_groups(), (std::vector<const IConfigGroup*>{&schema.format}));
    EXPECT_EQ(schema.list_of_child_leaves(), (std::vector<const IConfigLeaf*>{&schema.name}));
    EXPECT_EQ(schema.format.launch.list_of_child_leaves(),
              (std::vector<const IConfigLeaf*>{&schema.format.launch.option, &schema.format.launch.command}));

    EXPECT_EQ(schema.try_find_child("format"), &schema.format);
    EXPECT_EQ(schema.try_find_child("nothing"), nullptr);
    EXPECT_EQ(schema.try_find_child_group("format"), &schema.format);
    // A lookup by kind gives null when the name exists but belongs to the other kind, so null here
    // does not mean that the name is free.
    EXPECT_EQ(schema.try_find_child_group("name"), nullptr);
    EXPECT_EQ(schema.try_find_child_leaf("name"), &schema.name);
    EXPECT_EQ(schema.try_find_child_leaf("format"), nullptr);
}

TEST_F(ConfigFrameworkTest, EnumerationLeafListsLowerCaseNames) {
    const auto& option = schema.format.launch.option;
    EXPECT_EQ(option.list_of_values(), (std::vector<std::string>{"default", "none", "custom"}));
    EXPECT_EQ(option.default_enum_value(), LaunchOption::DEFAULT);
    EXPECT_EQ(option.default_text(), "default");
}

// The enumeration value and its text are two readings of the same stored entry and have to agree.
struct ReadCase {
    const char* label;
    const char* document;
    LaunchOption option;
    const char* option_text;
    const char* colour;
};

// Reading never fails: an entry that is missing, null, of the wrong kind or below something that
// is not a map gives the default. Each leaf falls back by itself, so in "name in another case" the
// option is read as custom while the absent colour becomes red. The enumeration ignores case when
// read and returns its lower-case name, so "Custom" comes back as "custom".
TEST_F(ConfigFrameworkTest, ReadingFallsBackToTheDefault) {
    const std::vector<ReadCase> cases{
        {"stored values", R"({"format": {"colour": "blue", "launch": {"option": "none"}}})", LaunchOption::NONE, "none",
         "blue"},
        {"name in another case", R"({"format": {"launch": {"option": "Custom"}}})", LaunchOption::CUSTOM, "custom",
         "red"},
        {"unknown name", R"({"format": {"launch": {"option": "bogus"}}})", LaunchOption::DEFAULT, "default", "red"},
        {"wrong kinds", R"({"format": {"colour": 5, "launch": {"option": true}}})", LaunchOption::DEFAULT, "default",
         "red"},
        {"null entries", R"({"format": {"colour": null, "launch": {"option": null}}})", LaunchOption::DEFAULT,
         "default", "red"},
        {"group as a number", R"({"format": 7})", LaunchOption::DEFAULT, "default", "red"},
        {"missing group", R"({"format": {}})", LaunchOption::DEFAULT, "default", "red"},
        {"root not a map", R"([])", LaunchOption::DEFAULT, "default", "red"},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.label);
        const MemoryConfig config(Json::parse(c.document));
        EXPECT_EQ(schema.format.launch.option.fetch_enum_value_or_default(config), c.option);
        EXPECT_EQ(schema.format.launch.option.fetch_value_or_default(config), c.option_text);
        EXPECT_EQ(schema.format.colour.fetch_value_or_default(config), c.colour);
    }
}

// For a refused value, document_after repeats the starting document, since a refusal must leave no
// trace.
struct SetCase {
    const char* label;
    const char* document;
    const IConfigLeaf* leaf;
    const char* value;
    bool accepted;
    const char* document_after;
};

// Setting is stricter than reading: "Custom" can be read but not stored. Only the leaf itself may
// be absent. With {"format": {}} the colour is stored, because its group exists, but the launch
// option is refused, because the launch group would have to be created first. A text leaf takes
// even the empty string.
TEST_F(ConfigFrameworkTest, SettingStoresOnlyReachableAndAllowedValues) {
    const auto& option = schema.format.launch.option;
    const std::vector<SetCase> cases{
        {"exact name", R"({"format": {"launch": {"option": "none"}}})", &option, "custom", true,
         R"({"format": {"launch": {"option": "custom"}}})"},
        {"name in another case", R"({"format": {"launch": {"option": "none"}}})", &option, "Custom", false,
         R"({"format": {"launch": {"option": "none"}}})"},
        {"unknown name", R"({"format": {"launch": {}}})", &option, "bogus", false, R"({"format": {"launch": {}}})"},
        {"any text", R"({"format": {}})", &schema.format.colour, "", true, R"({"format": {"colour": ""}})"},
        {"leaf under the root", R"({})", &schema.name, "me", true, R"({"name": "me"})"},
        {"group as a number", R"({"format": 3})", &schema.format.colour, "blue", false, R"({"format": 3})"},
        {"missing group", R"({"format": {}})", &option, "none", false, R"({"format": {}})"},
        {"root not a map", R"([])", &schema.name, "me", false, R"([])"},
    };
    for (const SetCase& c : cases) {
        SCOPED_TRACE(c.label);
        MemoryConfig config(Json::parse(c.document));
        EXPECT_EQ(c.leaf->try_set_value(config, c.value), c.accepted);
        // The whole document is compared, so a parent group created on the way to a refusal would
        // be caught.
        EXPECT_EQ(config.dictionary(), Json::parse(c.document_after));
    }
}

// Shared by the validation and redundancy tests. The expected lines are the complete output, so an
// empty string demands silence.
struct TreeCase {
    const char* label;
    const char* document;
    const char* expected_lines;
};

// Entries are reported in schema order whatever the order in the document: in "several bad
// entries" the name comes last in the JSON but first in the report, and the option precedes the
// command. Nulls count as absent and absent entries are no error, which leaves them to be filled
// in by try_add_missing. A group that is not a map gives one line for itself and none for its
// children.
TEST_F(ConfigFrameworkTest, ValidationReportsEveryBadEntry) {
    const std::vector<TreeCase> cases{
        {"complete document", R"({"name": "a", "format": {"colour": "b", "launch": {"option": "none"}}})", ""},
        {"name in another case", R"({"format": {"launch": {"option": "Custom"}}})", ""},
        {"null entries are skipped", R"({"name": null, "format": {"colour": null, "launch": null}})", ""},
        {"unknown name", R"({"format": {"launch": {"option": "bogus"}}})",
         "Config entry 'format/launch/option' value 'bogus' is not one of ['default', 'none', 'custom']\n"},
        {"enumeration not text", R"({"format": {"launch": {"option": 2}}})",
         "Config entry 'format/launch/option' is not text\n"},
        {"several bad entries in schema order",
         R"({"format": {"launch": {"command": [], "option": {}}, "colour": 1}, "name": false})",
         "Config entry 'name' is not text\n"
         "Config entry 'format/colour' is not text\n"
         "Config entry 'format/launch/option' is not text\n"
         "Config entry 'format/launch/command' is not text\n"},
        {"group as a number", R"({"format": 12})", "Config entry 'format' is not a group\n"},
        {"root not a map", R"([])", "Config entry '' is not a group\n"},
    };
    for (const TreeCase& c : cases) {
        SCOPED_TRACE(c.label);
        const Json document = Json::parse(c.document);
        CapturingPrinter errors;
        schema.validate_existing(document, errors);
        EXPECT_EQ(errors.text(), c.expected_lines);
    }
}

// Here the document gives the order, unlike validation. Only keys are judged: the option "x" is
// not an allowed value but draws no line, while "extra" is reported although it is null. An
// unknown map such as format/more gives a single line.
TEST_F(ConfigFrameworkTest, RedundancyReportNamesUnknownEntriesInDocumentOrder) {
    const std::vector<TreeCase> cases{
        {"nothing unknown", R"({"name": "a", "format": {"launch": {}}})", ""},
        {"unknown at every level",
         R"({"zeta": 1, "format": {"launch": {"extra": null, "option": "x"}, "more": {}}, "alpha": 2})",
         "Config entry 'zeta' is not recognised\n"
         "Config entry 'format/launch/extra' is not recognised\n"
         "Config entry 'format/more' is not recognised\n"
         "Config entry 'alpha' is not recognised\n"},
        {"values that are not maps are ignored", R"({"format": {"launch": 4}})", ""},
        {"root not a map", R"([1])", ""},
    };
    for (const TreeCase& c : cases) {
        SCOPED_TRACE(c.label);
        const Json document = Json::parse(c.document);
        CapturingPrinter warnings;
        schema.report_redundancy(document, warnings);
        EXPECT_EQ(warnings.text(), c.expected_lines);
    }
}

// Known subgroups are cleaned before the group's own entries, so format/extra is printed before
// "one", although "one" stands first in the document. The known entries keep their values.
TEST_F(ConfigFrameworkTest, RemovalDeletesUnknownEntriesSubgroupsFirst) {
    Json document = Json::parse(R"({"one": 1, "format": {"colour": "c", "extra": "e"}, "name": "n", "two": {}})");
    CapturingPrinter lines;
    EXPECT_TRUE(schema.try_remove_redundancy(document, lines));
    EXPECT_EQ(lines.text(),
              "Removed unrecognised config entry 'format/extra'\n"
              "Removed unrecognised config entry 'one'\n"
              "Removed unrecognised config entry 'two'\n");
    EXPECT_EQ(document, Json::parse(R"({"format": {"colour": "c"}, "name": "n"})"));

    // A second pass finds nothing left, so it must return false and print nothing.
    CapturingPrinter second_lines;
    EXPECT_FALSE(schema.try_remove_redundancy(document, second_lines));
    EXPECT_EQ(second_lines.text(), "");
}

// The root and format lose no key of their own here, so the true result has to be carried up from
// launch, two levels down.
TEST_F(ConfigFrameworkTest, RemovalReportsAChangeMadeOnlyBelowTheRoot) {
    Json document = Json::parse(R"({"format": {"launch": {"old": 1}}})");
    CapturingPrinter lines;
    EXPECT_TRUE(schema.try_remove_redundancy(document, lines));
    EXPECT_EQ(lines.text(), "Removed unrecognised config entry 'format/launch/old'\n");
}

// The added flag is the return value of try_add_missing, on which a caller can base the decision
// to save.
struct AddCase {
    const char* label;
    const char* document;
    bool added;
    const char* expected_lines;
    const char* document_after;
};

// A missing group is inserted whole and gives one line, so the empty map prints "format" but none
// of its leaves. A group that exists is entered and its gaps are reported one by one. Only missing
// and null leaves are filled: a value of the wrong kind stays, as does a number where a group
// belongs.
TEST_F(ConfigFrameworkTest, AddingFillsMissingAndNullEntriesWithDefaults) {
    // The table keeps bare pointers into this string, so it must stay alive and unchanged while
    // the cases run.
    const std::string complete = COMPLETE_DOCUMENT.dump();
    const std::vector<AddCase> cases{
        {"empty map", "{}", true,
         "Added config entry 'name'\n"
         "Added config entry 'format'\n",
         complete.c_str()},
        {"complete document", complete.c_str(), false, "", complete.c_str()},
        {"null entries", R"({"name": null, "format": {"colour": "c", "launch": {"option": null, "command": "x"}}})",
         true,
         "Added config entry 'name'\n"
         "Added config entry 'format/launch/option'\n",
         R"({"name": "anon", "format": {"colour": "c", "launch": {"option": "default", "command": "x"}}})"},
        {"group as a number", R"({"format": 5})", true, "Added config entry 'name'\n",
         R"({"format": 5, "name": "anon"})"},
        {"leaves of the wrong kind are left alone", R"({"name": 1, "format": {"colour": [], "launch": {}}})", true,
         "Added config entry 'format/launch/option'\n"
         "Added config entry 'format/launch/command'\n",
         R"({"name": 1, "format": {"colour": [], "launch": {"option": "default", "command": ""}}})"},
        {"root not a map", "[]", false, "", "[]"},
    };
    for (const AddCase& c : cases) {
        SCOPED_TRACE(c.label);
        Json document = Json::parse(c.document);
        CapturingPrinter lines;
        EXPECT_EQ(schema.try_add_missing(document, lines), c.added);
        EXPECT_EQ(lines.text(), c.expected_lines);
        // Comparing dumps pins the position of each key: a null entry is filled where it stands,
        // whereas a missing one is appended, as with "name" after "format": 5.
        EXPECT_EQ(document.dump(), Json::parse(c.document_after).dump());
    }
}

}  // namespace
}  // namespace torvix::config_test
