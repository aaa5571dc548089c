/*
 * Runs FileUserVariables against real files in a directory made for each test, covering edits in
 * memory, loading, saving and the refusal to save after a bad load. The fixture passes the store
 * three capturing printers, and the tests compare the printed text with the expected messages
 * before reading the file back. A parameterised suite built on the same fixture puts each
 * malformed file through one sequence of set, load and save. The printers gather text over
 * successive calls, so a test that loads and then saves sees both messages unless it clears them
 * in between.
 */
#include "common/variables/file_user_variables.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "common/output/print/capturing_printer.hpp"
#include "common/util/file_io.hpp"

namespace torvix {
namespace {

namespace fs = std::filesystem;

// A fresh directory per test, removed afterwards.
class FileUserVariablesTest : public testing::Test {
protected:
    // The process id and the full test name go into the directory name, so tests running in
    // parallel processes do not touch each other's files.
    void SetUp() override {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "torvix-variables-" + std::to_string(getpid()) + "-" + info->test_suite_name() + "-" + info->name();
        // Parameterised tests carry slashes in their names, as in "Cases/FileUserVariablesLoad".
        // Left in, they would act as path separators, and TearDown would remove the innermost
        // directory but leave its parents behind.
        std::replace(name.begin(), name.end(), '/', '_');
        directory_ = fs::temp_directory_path() / name;
        // Clears what an aborted run with the same process id may have left; removing a path that
        // does not exist is no error.
        fs::remove_all(directory_);
        fs::create_directories(directory_);
        // Only the path is set here. The file does not exist until a test writes it or the store
        // saves.
        path_ = directory_ / "user-variables.json";
    }
    void TearDown() override { fs::remove_all(directory_); }

    // Binary mode keeps the bytes exactly as given, which the invalid UTF-8 case needs. The stream
    // closes on return, so a load that follows reads the whole content.
    void write_variables_file(const std::string& content) const {
        std::ofstream stream(path_, std::ios::binary);
        stream << content;
    }
    [[nodiscard]] std::string quoted_path() const { return "'" + path_.string() + "'"; }

    void load(FileUserVariables& variables) { variables.load(normal_, warning_, error_); }
    void save(FileUserVariables& variables) { variables.save(normal_, warning_, error_); }

    fs::path directory_;
    fs::path path_;
    CapturingPrinter normal_;
    CapturingPrinter warning_;
    CapturingPrinter error_;
};

TEST_F(FileUserVariablesTest, EditingKeepsStoreOrder) {
    FileUserVariables variables(path_);
    variables.set("b", "1");
    variables.set("a", "2");
    variables.set("c", "3");
    // Setting a name that exists replaces its value in place: "b" stays first instead of moving
    // behind "c".
    variables.set("b", "changed");
    EXPECT_EQ(variables.get_list_of_names(), (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(variables.try_retrieve("b"), "changed");
    EXPECT_EQ(variables.try_retrieve("z"), std::nullopt);
    // The result tells whether a variable was removed, so deleting the same name again gives
    // false.
    EXPECT_TRUE(variables.try_delete("a"));
    EXPECT_FALSE(variables.try_delete("a"));
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(variables.get_list_of_variables(), (Pairs{{"b", "changed"}, {"c", "3"}}));
    variables.delete_all();
    EXPECT_TRUE(variables.get_list_of_names().empty());
}

// Past a few dozen names the store looks names up through an index, which must follow every edit.
TEST_F(FileUserVariablesTest, ManyVariablesKeepStoreOrderThroughEdits) {
    FileUserVariables variables(path_);
    std::vector<std::pair<std::string, std::string>> expected;
    for (int i = 0; i < 300; ++i) {
        // 37 and 300 share no factor, so the 300 steps give 300 different names in scrambled
        // order: v0, v37, v74 and so on, with i = 9 wrapping to v33. Insertion order thus differs
        // from numeric order.
        const std::string name = "v" + std::to_string((i * 37) % 300);
        variables.set(name, std::to_string(i));
        expected.emplace_back(name, std::to_string(i));
    }
    // Replacing values must not move or duplicate entries, so the expected list is changed at the
    // same position.
    for (int i = 0; i < 300; i += 7) {
        variables.set(expected[static_cast<std::size_t>(i)].first, "replaced");
        expected[static_cast<std::size_t>(i)].second = "replaced";
    }
    // Runs from the highest position down (290, 261, ... 0), so an erase does not shift the
    // positions still to be visited. Deletions hit the end, the middle and the very front of the
    // store, where later entries all move up by one.
    for (int i = 290; i >= 0; i -= 29) {
        EXPECT_TRUE(variables.try_delete(expected[static_cast<std::size_t>(i)].first));
        EXPECT_FALSE(variables.try_delete(expected[static_cast<std::size_t>(i)].first));
        expected.erase(expected.begin() + i);
    }
    variables.set("new", "last");
    expected.emplace_back("new", "last");
    EXPECT_EQ(variables.get_list_of_variables(), expected);
    for (const auto& [name, value] : expected) EXPECT_EQ(variables.try_retrieve(name), value) << name;
    // v0 stood at position 0 and went in the last round of deletions. The loop above asks only for
    // names still present, so a deleted one is checked separately.
    EXPECT_EQ(variables.try_retrieve("v0"), std::nullopt);

    // Clearing must also empty the lookup: a stale entry would still find "new", or send "again"
    // to an old position.
    variables.delete_all();
    variables.set("again", "1");
    EXPECT_EQ(variables.get_list_of_names(), (std::vector<std::string>{"again"}));
    EXPECT_EQ(variables.try_retrieve("new"), std::nullopt);
}

// A save writes a temporary file and renames it into place, which a read-only file would not stop.
TEST_F(FileUserVariablesTest, ReadOnlyFileIsNeverReplaced) {
    // The compact text differs from the indented form a save produces, so any rewrite would show
    // in the content check below.
    write_variables_file(R"({"a": "1"})");
    fs::permissions(path_, fs::perms::owner_read | fs::perms::group_read);
    FileUserVariables variables(path_);
    load(variables);
    variables.set("b", "2");
    save(variables);
    EXPECT_EQ(normal_.text(), "Loaded variables from " + quoted_path() + "\n");
    EXPECT_EQ(error_.text(), "Unable to save variables to " + quoted_path() + ": Permission denied\n");
    EXPECT_EQ(try_read_file(path_), R"({"a": "1"})");
    EXPECT_EQ(fs::status(path_).permissions() & fs::perms::mask, fs::perms::owner_read | fs::perms::group_read);
}

// A missing file counts as a successful load of nothing, unlike a malformed one, so the later save
// is allowed and creates the file.
TEST_F(FileUserVariablesTest, MissingFileLoadsNothingSilentlyAndSavesLater) {
    FileUserVariables variables(path_);
    load(variables);
    EXPECT_EQ(normal_.text() + warning_.text() + error_.text(), "");
    EXPECT_TRUE(variables.get_list_of_names().empty());
    EXPECT_TRUE(variables.load_was_successful());
    save(variables);
    EXPECT_EQ(normal_.text(), "Saved variables to " + quoted_path() + "\n");
    // An empty store is written as a bare pair of braces, without line break or indentation.
    EXPECT_EQ(try_read_file(path_), "{}");
}

// The variables are set in an order that is not alphabetical, so the file shows the sorting. The
// order is that of the UTF-8 bytes: the Greek capital starts with 0xCE and comes after the "z" of
// "zeta", 0x7A.
TEST_F(FileUserVariablesTest, SavesSortedIndentedFileWithNonAsciiAsItself) {
    FileUserVariables variables(path_);
    variables.set("zeta", "last");
    variables.set("caf\u00e9", "cr\u00e8me br\u00fbl\u00e9e \U0001F600");
    variables.set("alpha", "say \"hi\"\\\t");
    variables.set("\u03a9-1", "");
    save(variables);
    EXPECT_EQ(error_.text(), "");
    EXPECT_EQ(normal_.text(), "Saved variables to " + quoted_path() + "\n");
    // The quote, the backslash and the tab are escaped, while accented letters, the Greek capital
    // and the emoji stay as UTF-8. No line feed follows the closing brace.
    const std::string expected =
        "{\n"
        "    \"alpha\": \"say \\\"hi\\\"\\\\\\t\",\n"
        "    \"caf\u00e9\": \"cr\u00e8me br\u00fbl\u00e9e \U0001F600\",\n"
        "    \"zeta\": \"last\",\n"
        "    \"\u03a9-1\": \"\"\n"
        "}";
    EXPECT_EQ(try_read_file(path_), expected);

    // A reload reads members in file order, which is now alphabetical.
    FileUserVariables reloaded(path_);
    load(reloaded);
    EXPECT_EQ(reloaded.get_list_of_names(), (std::vector<std::string>{"alpha", "caf\u00e9", "zeta", "\u03a9-1"}));
    EXPECT_EQ(reloaded.try_retrieve("caf\u00e9"), "cr\u00e8me br\u00fbl\u00e9e \U0001F600");
    EXPECT_EQ(normal_.text(), "Saved variables to " + quoted_path() + "\nLoaded variables from " + quoted_path() + "\n");
    EXPECT_EQ(fs::directory_iterator(directory_)->path(), path_) << "no temporary file left behind";
}

// One damaged file and what loading it should report. In the cases below exactly one of
// announces_load and unable_to_load is true: either the text cannot be parsed at all, or it is
// announced as loaded and its faults are listed afterwards.
struct LoadCase {
    std::string name;
    std::string content;
    std::vector<std::string> loaded_names;
    bool announces_load;
    // Error lines after any "Unable to load" line; an "Unable to load" prefix is checked separately.
    std::vector<std::string> errors;
    bool unable_to_load;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const LoadCase& test_case, std::ostream* os) { *os << "'" << test_case.name << "'"; }

// Takes the directory and printers from the fixture and adds only the parameter. TestWithParam
// would bring in testing::Test a second time.
class FileUserVariablesLoad : public FileUserVariablesTest, public testing::WithParamInterface<LoadCase> {};

TEST_P(FileUserVariablesLoad, ReportsAndRefusesLaterSaves) {
    const auto& test_case = GetParam();
    write_variables_file(test_case.content);
    FileUserVariables variables(path_);
    // Set before the load to show that a failed load keeps existing variables, and that loaded
    // names are appended behind them.
    variables.set("runtime", "value");
    load(variables);

    EXPECT_EQ(normal_.text(), test_case.announces_load ? "Loaded variables from " + quoted_path() + "\n" : "");
    std::string expected_errors;
    for (const auto& line : test_case.errors) expected_errors += line + "\n";
    if (test_case.unable_to_load) {
        const std::string prefix = "Unable to load variables from " + quoted_path() + ": ";
        // The wording of the reason is left open here, so only the prefix is compared. A mismatch
        // ends the test, since the length check below means nothing without it.
        ASSERT_TRUE(error_.text().starts_with(prefix)) << error_.text();
        // The added one stands for the final line feed: a prefix followed by nothing but a line
        // feed would not pass.
        EXPECT_GT(error_.text().size(), prefix.size() + 1) << "a reason follows";
    } else {
        EXPECT_EQ(error_.text(), expected_errors);
    }
    EXPECT_EQ(warning_.text(), "Variables set or changed at runtime will not be saved to prevent corruption\n");
    std::vector<std::string> expected_names{"runtime"};
    expected_names.insert(expected_names.end(), test_case.loaded_names.begin(), test_case.loaded_names.end());
    EXPECT_EQ(variables.get_list_of_names(), expected_names);
    EXPECT_FALSE(variables.load_was_successful());

    // Drops the load messages, so the checks below see only what the save prints.
    normal_.clear();
    warning_.clear();
    save(variables);
    EXPECT_EQ(normal_.text(), "");
    EXPECT_EQ(warning_.text(), "Variables not saved due to initial loading error\n");
    EXPECT_EQ(try_read_file(path_), test_case.content) << "the damaged file is left as it was";
}

// The first five contents fail as a whole, the next two parse but have the wrong root, and the
// last mixes good and bad members. Member indexes count from zero and include the good ones, so
// "my var" behind "first" is #1. "bad name" breaks two rules and gets two lines, whereas the empty
// name gets only the blank-name line. The function at the end turns each case name into the test
// name.
INSTANTIATE_TEST_SUITE_P(
    Cases, FileUserVariablesLoad,
    testing::Values(
        LoadCase{"BadJson", "{\"a\": ", {}, false, {}, true},
        LoadCase{"InvalidUtf8", "{\"a\": \"\xff\"}", {}, false, {}, true},
        LoadCase{"NumberOutOfRange", "{\"a\": 1e400}", {}, false, {}, true},
        LoadCase{"IntegerOfFourHundredDigits", "{\"a\": 1" + std::string(400, '0') + "}", {}, false, {}, true},
        LoadCase{"DeepNesting", "{\"a\": " + std::string(40000, '[') + std::string(40000, ']') + "}", {}, false, {},
                 true},
        LoadCase{"ArrayRoot", "[\"a\", \"b\"]", {}, true, {"Root of variables file is not a JSON dictionary"}, false},
        LoadCase{"StringRoot", "\"a\"", {}, true, {"Root of variables file is not a JSON dictionary"}, false},
        LoadCase{"BadMembersAmongGoodOnes",
                 "{\"first\": \"1\", \"my var\": \"x\", \"num\": 5, \"\": \"e\", \"bad name\": [3], "
                 "\"\u00fcber+-_9\": \"\u00e9\"}",
                 {"first", "\u00fcber+-_9"},
                 true,
                 {"Variable at index #1 named 'my var' does not conform to pattern '[\\w\\-\\+]+'",
                  "Variable at index #2 named 'num' has a value that is not a string",
                  "Variable at index #3 has a blank name",
                  "Variable at index #4 named 'bad name' does not conform to pattern '[\\w\\-\\+]+'",
                  "Variable at index #4 named 'bad name' has a value that is not a string"},
                 false}),
    [](const testing::TestParamInfo<LoadCase>& info) { return info.param.name; });

TEST_F(FileUserVariablesTest, FifoInPlaceOfTheFileFailsTheLoadAtOnce) {
    // Opening a FIFO for reading normally blocks until a writer appears, and none does here. A
    // store that opened it like a plain file would hang the test instead of failing the load.
    ASSERT_EQ(mkfifo(path_.c_str(), 0600), 0);
    FileUserVariables variables(path_);
    load(variables);
    EXPECT_EQ(error_.text(), "Unable to load variables from " + quoted_path() + ": Not a regular file\n");
    EXPECT_FALSE(variables.load_was_successful());
}

TEST_F(FileUserVariablesTest, SavingKeepsTheModeAndTheLinkOfTheFile) {
    fs::create_directory(directory_ / "real");
    const fs::path target = directory_ / "real" / "vars.json";
    {
        // The inner scope closes the stream, so the content is on disk before the store loads it.
        std::ofstream stream(target, std::ios::binary);
        stream << "{\"a\": \"1\"}";
    }
    const auto owner_only = fs::perms::owner_read | fs::perms::owner_write;
    fs::permissions(target, owner_only);
    // The link text is relative and resolves from the directory that holds the link. A save that
    // renamed its temporary file onto path_ itself would replace the link with a plain file and
    // leave the target unchanged.
    fs::create_symlink("real/vars.json", path_);
    FileUserVariables variables(path_);
    load(variables);
    variables.set("b", "2");
    save(variables);
    EXPECT_EQ(error_.text(), "");
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(path_)));
    EXPECT_EQ(try_read_file(target), "{\n    \"a\": \"1\",\n    \"b\": \"2\"\n}");
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::mask, owner_only);
}

TEST_F(FileUserVariablesTest, ValueThatCannotBeEncodedIsReportedAndNothingIsWritten) {
    write_variables_file("{}");
    FileUserVariables variables(path_);
    load(variables);
    // A lone 0xE9 opens a three-byte UTF-8 sequence that never continues. The store accepts the
    // value in memory, and the fault comes up only when the save has to encode it.
    variables.set("a", "caf\xe9");
    save(variables);
    EXPECT_EQ(normal_.text(), "Loaded variables from " + quoted_path() + "\n");
    const std::string prefix = "Unable to save variables to " + quoted_path() + ": text is not valid UTF-8: ";
    EXPECT_TRUE(error_.text().starts_with(prefix)) << error_.text();
    EXPECT_EQ(try_read_file(path_), "{}");
}

TEST_F(FileUserVariablesTest, SaveFailureIsReported) {
    // No load comes first, so nothing bars the save; it fails because the parent directory is
    // missing, which the store does not create.
    FileUserVariables variables(directory_ / "no-such-directory" / "user-variables.json");
    variables.set("a", "b");
    save(variables);
    EXPECT_EQ(normal_.text(), "");
    EXPECT_TRUE(error_.text().starts_with("Unable to save variables to '" + (directory_ / "no-such-directory").string()))
        << error_.text();
}

}  // namespace
}  // namespace torvix
