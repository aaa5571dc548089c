/*
 * Checks the update sequence against its JSON form in both directions. One constant text serves as
 * the expected output of a sequence built through the setters and as the input of a load, whose
 * result is read through the interface views and then written out again. A separate text covers
 * renames, which the constant leaves empty. The last test feeds faulty texts to the loader and
 * compares the complete error messages.
 */
#include "client/updater/update_sequence_schema.hpp"

#include <gtest/gtest.h>

namespace torvix {
namespace {

// The text must be valid JSON, because the parse result is dereferenced directly; faults meant for
// the tests lie in the keys and values.
std::unique_ptr<UpdateSequenceSchema> loaded(const std::string& text) {
    auto sequence = std::make_unique<UpdateSequenceSchema>();
    sequence->load(*try_parse_json(text));
    return sequence;
}

// A text that loads without complaint yields "no error", which matches none of the expected
// messages, so an accepted fault shows up as a failed comparison.
std::string load_error(const std::string& text) {
    try {
        static_cast<void>(loaded(text));
    } catch (const SchemaLoadError& error) {
        return error.what();
    }
    return "no error";
}

// Compared character by character, so indentation, key order and the absence of a final line break
// all matter. Keys stand in alphabetical order at each level, whatever order the setters were
// called in. Attribute actions wrap their entries in a "files" group, while the other three kinds
// hold a list directly.
constexpr std::string_view BUILT_SEQUENCE = R"({
    "deleteFilesActions": {
        "1": [
            {
                "filename": "bin/old.dat",
                "mustExist": false
            }
        ]
    },
    "emplaceFilesActions": {
        "3": [
            {
                "sourceFilename": "abc",
                "targetFilename": "bin/app"
            }
        ]
    },
    "format": 1,
    "launchFilename": "bin/app",
    "moveFilesActions": {
        "2": []
    },
    "rootDirectory": ".",
    "setFileAttributeActions": {
        "4": {
            "files": [
                {
                    "filename": "bin/app",
                    "isExecutable": true
                }
            ]
        }
    },
    "tempDirectory": "/tmp/update-temp-1"
})";

TEST(UpdateSequenceSchema, BuiltSequenceIsWrittenInTheFileForm) {
    UpdateSequenceSchema sequence;
    sequence.set_root_directory(".");
    sequence.set_temp_directory("/tmp/update-temp-1");
    DeleteFile& deletion = sequence.add_delete_files_action(1).add_file();
    deletion.set_must_exist(false);
    deletion.set_filename("bin/old.dat");
    // Left without entries on purpose: the priority must still be written, as "2": [].
    static_cast<void>(sequence.add_move_files_action(2));
    EmplaceFile& emplacement = sequence.add_emplace_files_action(3).add_file();
    emplacement.set_source_filename("abc");
    emplacement.set_target_filename("bin/app");
    SetFileAttribute& attribute = sequence.add_set_files_attribute_action(4).add_file();
    attribute.set_filename("bin/app");
    attribute.set_is_executable(true);
    sequence.set_launch_filename("bin/app");
    EXPECT_EQ(sequence.to_file_text(), BUILT_SEQUENCE);
}

TEST(UpdateSequenceSchema, LoadsEveryActionAndEntryThroughTheViews) {
    const auto sequence = loaded(std::string(BUILT_SEQUENCE));
    const IUpdateSequence& view = *sequence;
    EXPECT_EQ(view.format(), 1);
    EXPECT_EQ(view.root_directory(), ".");
    EXPECT_EQ(view.temp_directory(), "/tmp/update-temp-1");
    EXPECT_EQ(view.launch_filename(), std::filesystem::path("bin/app"));

    const auto deletions = view.delete_files_actions();
    ASSERT_EQ(deletions.size(), 1U);
    EXPECT_EQ(deletions.get(1).priority(), 1);
    ASSERT_EQ(deletions.get(1).files().size(), 1U);
    EXPECT_EQ(deletions.get(1).files()[0]->filename(), "bin/old.dat");
    EXPECT_FALSE(deletions.get(1).files()[0]->must_exist());

    EXPECT_TRUE(view.move_files_actions().get(2).files().empty());

    const auto emplacements = view.emplace_files_actions().get(3).files();
    ASSERT_EQ(emplacements.size(), 1U);
    EXPECT_EQ(emplacements[0]->source_filename(), "abc");
    EXPECT_EQ(emplacements[0]->target_filename(), "bin/app");

    const auto attributes = view.set_files_attribute_actions().get(4).files();
    ASSERT_EQ(attributes.size(), 1U);
    EXPECT_TRUE(attributes[0]->is_executable());
    EXPECT_FALSE(attributes[0]->is_readonly());  // absent reads as false

    // Writing the loaded sequence must give back the same text, so the absent isReadonly, though
    // it reads as false, must not be added.
    EXPECT_EQ(sequence->to_file_text(), BUILT_SEQUENCE);
}

// Covers what the constant text lacks: a filled rename entry, mustExist as true, and a sequence
// without launchFilename, which loads with an empty optional instead of failing.
TEST(UpdateSequenceSchema, LoadsMoveEntries) {
    const auto sequence = loaded(R"({"format": 1, "rootDirectory": ".", "tempDirectory": "/t",
        "moveFilesActions": {"2": [{"mustExist": true, "originalFilename": "a.json", "newFilename": "b.json"}]},
        "emplaceFilesActions": {}, "deleteFilesActions": {}, "setFileAttributeActions": {}})");
    const auto moves = sequence->move_files_actions().get(2).files();
    ASSERT_EQ(moves.size(), 1U);
    EXPECT_TRUE(moves[0]->must_exist());
    EXPECT_EQ(moves[0]->original_filename(), "a.json");
    EXPECT_EQ(moves[0]->new_filename(), "b.json");
    EXPECT_FALSE(sequence->launch_filename().has_value());
}

// The messages give the path to the fault, with list entries counted from 1. In
// 'deleteFilesActions/1/1/more' the first 1 is the action's priority and the second is its first
// entry.
TEST(UpdateSequenceSchema, LoadFailuresNameTheKey) {
    const std::string head = R"({"format": 1, "rootDirectory": ".", "tempDirectory": "/t", )";
    // Leaves out setFileAttributeActions, so that a case can supply a faulty one or none at all.
    const std::string empty_actions =
        R"("moveFilesActions": {}, "emplaceFilesActions": {}, "deleteFilesActions": {})";
    struct Case {
        std::string text;
        std::string message;
    };
    // The last text holds nothing but a format, yet the expected message is about the format and
    // not about missing keys, so the format has to be checked first.
    const std::vector<Case> cases{
        {head + empty_actions + R"(, "setFileAttributeActions": {"4": []}})",
         "Key 'setFileAttributeActions/4' value is not a group"},
        {head + empty_actions + R"(, "setFileAttributeActions": {}, "extra": 1})", "Key 'extra' is unknown"},
        {head + empty_actions + "}", "Key 'setFileAttributeActions' is missing"},
        {head + R"("moveFilesActions": {}, "emplaceFilesActions": {}, "setFileAttributeActions": {},
             "deleteFilesActions": {"x": []}})",
         "Key 'deleteFilesActions/x': 'x' is not an integer"},
        {head + R"("moveFilesActions": {}, "emplaceFilesActions": {}, "setFileAttributeActions": {},
             "deleteFilesActions": {"1": [{"filename": "a", "mustExist": false, "more": 1}]}})",
         "Key 'deleteFilesActions/1/1/more' is unknown"},
        {head + R"("moveFilesActions": {}, "emplaceFilesActions": {}, "setFileAttributeActions": {},
             "deleteFilesActions": {"1": [{"filename": "../outside", "mustExist": false}]}})",
         "Key 'deleteFilesActions/1/1/filename' value '../outside' is not a relative path inside the application "
         "directory"},
        {R"({"format": 2})", "Unsupported update sequence format of '2'; expected to be '1'"},
    };
    for (const auto& test_case : cases) EXPECT_EQ(load_error(test_case.text), test_case.message) << test_case.text;
}

}  // namespace
}  // namespace torvix
