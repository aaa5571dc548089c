/*
 * Tests the life of a config file on disk: loading, filling in defaults, migrating, backing up,
 * saving and purging. Each test prepares a real file in a scratch directory, runs load or save
 * through the fixture, then compares the printed lines, the file and its backup. A load saves by
 * itself when it created the file, added entries or migrated successfully. A failed load or
 * migration instead blocks later saves, so that the user's file is not replaced by defaults.
 * Printed text accumulates across calls until it is cleared, which several expectations depend on.
 */
#include "common/config/json_config_file.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <latch>
#include <thread>

#include "common/config/config_test_support.hpp"

namespace torvix::config_test {
namespace {

using Json = OrderedJson;

// The saved form sorts keys at each level, so it differs from the schema order: format comes
// before name, and command before option. It is indented by four spaces and ends without a
// newline.
constexpr const char* DEFAULT_FILE_TEXT = R"({
    "format": {
        "colour": "red",
        "launch": {
            "command": "",
            "option": "default"
        }
    },
    "name": "anon"
})";

class JsonConfigFileTest : public ::testing::Test {
protected:
    // These paths are spelled out here and not asked of the class, so the tests also fix the
    // backup's name and place.
    [[nodiscard]] std::filesystem::path config_path() const { return directory.path() / "user-config.json"; }
    [[nodiscard]] std::filesystem::path backup_path() const { return directory.path() / "user-config.json.old"; }
    [[nodiscard]] std::string quoted_path() const { return "'" + config_path().string() + "'"; }

    void load(JsonConfigFile& file) { file.load(printers.normal, printers.warning, printers.error); }
    void save(JsonConfigFile& file) { file.save(printers.normal, printers.warning, printers.error); }
    // The debug printer is left out because load and save are never given it.
    void clear_printers() {
        printers.normal.clear();
        printers.warning.clear();
        printers.error.clear();
    }

    ConfigTestDirectory directory;
    TestSchema schema;
    ConfigTestPrinters printers;
};

// Construction does not touch the disk. Success is reported even before a load, and this is why
// tests below can save without loading first.
TEST_F(JsonConfigFileTest, StartsWithAFreshCopyOfTheDefaults) {
    JsonConfigFile file(config_path(), schema);
    EXPECT_EQ(file.dictionary(), schema.default_value());
    EXPECT_TRUE(file.load_was_successful());
    EXPECT_FALSE(std::filesystem::exists(config_path()));
}

TEST_F(JsonConfigFileTest, MissingFileIsWrittenWithDefaultsAtOnce) {
    bool migrated = false;
    // The migration must not run on defaults, which are already current. The flag would reveal a
    // call.
    JsonConfigFile file(config_path(), schema, [&](Json&, IPrinter&, IPrinter&) {
        migrated = true;
        return ConfigMigrationResult::SUCCESSFUL;
    });
    load(file);
    EXPECT_FALSE(migrated);
    EXPECT_EQ(printers.normal.text(), "Saved config file " + quoted_path() + "\n");
    EXPECT_EQ(printers.warning.text(), "");
    EXPECT_EQ(printers.error.text(), "");
    EXPECT_EQ(read_text(config_path()), DEFAULT_FILE_TEXT);
    // There was no earlier file, so there is nothing to back up.
    EXPECT_FALSE(std::filesystem::exists(backup_path()));
}

// The reason is only a fragment, because the rest of the message may be worded by the JSON
// library.
struct BrokenFileCase {
    const char* label;
    std::string content;
    const char* reason_fragment;
};

TEST_F(JsonConfigFileTest, UnreadableFileFallsBackToDefaultsAndIsNeverOverwritten) {
    // The offset in "invalid UTF-8 at byte 10" counts from zero: the text up to and including the
    // quote that opens the value takes bytes 0 to 9, so the bad byte 0xff is number 10.
    const std::vector<BrokenFileCase> cases{
        {"not JSON", "{\"name\": ", "parse error"},
        {"not UTF-8", "{\"name\": \"\xff\xfe\"}", "invalid UTF-8 at byte 10"},
        {"empty", "", "parse error"},
        // The library raises these as other kinds of error than a parse error.
        {"number out of range", "{\"name\": \"n\", \"x\": 1e400}", "number overflow parsing '1e400'"},
        {"negative number out of range", "{\"x\": [-1e400]}", "number overflow"},
        // Every later walk of the document (adding entries, sorting for the save) recurses per level.
        {"deep nesting", "{\"name\": " + std::string(40000, '[') + std::string(40000, ']') + "}",
         "nesting deeper than 256 levels"},
        {"deep nesting of objects", "{\"a\": " + [] {
             // Gives 300 nested objects around the number 1. With the object added outside the
             // lambda that makes 301 levels, above the limit of 256.
             std::string text;
             for (int i = 0; i < 300; ++i) text += "{\"a\": ";
             return text + "1" + std::string(300, '}');
         }() + "}", "nesting deeper than 256 levels"},
    };
    for (const BrokenFileCase& c : cases) {
        SCOPED_TRACE(c.label);
        clear_printers();
        write_text(config_path(), c.content);
        JsonConfigFile file(config_path(), schema);
        // Shows that a failed load puts the defaults back and does not keep what was in memory
        // before.
        file.dictionary()["name"] = "changed before loading";
        load(file);
        const std::string error_prefix = "Unable to load config from " + quoted_path() + ": ";
        // Searching backwards from position 0 can only match at the start, so this tests for a
        // prefix.
        EXPECT_EQ(printers.error.text().rfind(error_prefix, 0), 0u) << printers.error.text();
        EXPECT_NE(printers.error.text().find(c.reason_fragment), std::string::npos) << printers.error.text();
        EXPECT_EQ(printers.warning.text(),
                  "Config entries changed at runtime will not be saved to prevent corruption\n");
        EXPECT_EQ(printers.normal.text(), "Using default config\n");
        EXPECT_EQ(file.dictionary(), schema.default_value());
        EXPECT_FALSE(file.load_was_successful());

        clear_printers();
        // Settings can still be changed in memory after a failed load; only writing them out is
        // blocked. The broken file has to keep its exact bytes so that the user can repair it.
        EXPECT_TRUE(schema.name.try_set_value(file, "edited"));
        save(file);
        EXPECT_EQ(printers.warning.text(), "Config not saved due to initial loading error\n");
        EXPECT_EQ(printers.normal.text(), "");
        EXPECT_EQ(read_text(config_path()), c.content);
        EXPECT_FALSE(std::filesystem::exists(backup_path()));
    }
}

TEST_F(JsonConfigFileTest, DirectoryInPlaceOfTheFileFailsTheLoad) {
    std::filesystem::create_directory(config_path());
    JsonConfigFile file(config_path(), schema);
    load(file);
    EXPECT_EQ(printers.error.text(), "Unable to load config from " + quoted_path() + ": Is a directory\n");
    EXPECT_FALSE(file.load_was_successful());
    // The printers are not cleared in between, so the expected warnings hold one line from the
    // load and one from the save.
    save(file);
    EXPECT_EQ(printers.warning.text(),
              "Config entries changed at runtime will not be saved to prevent corruption\n"
              "Config not saved due to initial loading error\n");
    EXPECT_TRUE(std::filesystem::is_directory(config_path()));
}

// Opening a FIFO for reading normally waits for a writer. None exists here, so a load that did not
// check the file type could hang the test.
TEST_F(JsonConfigFileTest, FifoInPlaceOfTheFileFailsTheLoadAtOnce) {
    ASSERT_EQ(mkfifo(config_path().c_str(), 0600), 0);
    JsonConfigFile file(config_path(), schema);
    load(file);
    EXPECT_EQ(printers.error.text(), "Unable to load config from " + quoted_path() + ": Not a regular file\n");
    EXPECT_FALSE(file.load_was_successful());
}

TEST_F(JsonConfigFileTest, NestingUpToTheLimitLoadsAndSaves) {
    // 255 arrays inside the root object: 256 levels in all.
    write_text(config_path(), "{\"deep\": " + std::string(255, '[') + std::string(255, ']') + "}");
    JsonConfigFile file(config_path(), schema);
    // The schema's entries are missing from this file, so the load also saves, and a document at
    // the limit passes through the adding and sorting steps as well.
    load(file);
    EXPECT_EQ(printers.error.text(), "");
    EXPECT_TRUE(file.load_was_successful());
    EXPECT_NE(read_text(config_path()).find("\"deep\""), std::string::npos);
}

// A save that renamed its temporary file over config_path would replace the link with a plain file
// and leave the target stale. The save has to write to the target and carry over its mode.
TEST_F(JsonConfigFileTest, SavingKeepsTheModeAndTheLinkOfTheFile) {
    std::filesystem::create_directory(directory.path() / "real");
    const std::filesystem::path target = directory.path() / "real" / "user-config.json";
    write_text(target, R"({"name": "mine"})");
    const auto owner_only = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;
    std::filesystem::permissions(target, owner_only);
    // A relative link target is resolved from the directory that holds the link, here the scratch
    // directory.
    std::filesystem::create_symlink("real/user-config.json", config_path());

    // The missing entries are added and saved at once.
    JsonConfigFile file(config_path(), schema);
    load(file);
    EXPECT_EQ(printers.error.text(), "");
    // symlink_status looks at the link itself, whereas status would follow it and report a regular
    // file.
    EXPECT_TRUE(std::filesystem::is_symlink(std::filesystem::symlink_status(config_path())));
    EXPECT_NE(read_text(target).find("\"colour\": \"red\""), std::string::npos);
    EXPECT_EQ(std::filesystem::status(target).permissions() & std::filesystem::perms::mask, owner_only);
    // The backup holds the same settings and is no more readable.
    EXPECT_EQ(read_text(backup_path()), R"({"name": "mine"})");
    EXPECT_EQ(std::filesystem::status(backup_path()).permissions() & std::filesystem::perms::mask, owner_only);
}

TEST_F(JsonConfigFileTest, TextThatCannotBeEncodedIsOneErrorLineAndNothingIsWritten) {
    write_text(config_path(), "{}");
    JsonConfigFile file(config_path(), schema);
    // The byte 0xe9 starts a three-byte UTF-8 sequence, but the text ends there, so it cannot be
    // written as JSON.
    file.dictionary()["name"] = "caf\xe9";
    save(file);
    const std::string prefix = "Unable to write config to file " + quoted_path() + ": text is not valid UTF-8: ";
    EXPECT_EQ(printers.error.text().rfind(prefix, 0), 0u) << printers.error.text();
    EXPECT_EQ(printers.normal.text(), "");
    EXPECT_EQ(read_text(config_path()), "{}");
}

// With nothing to add and no migration there is no reason to save. The single-line text proves it,
// because a save would have reformatted it.
TEST_F(JsonConfigFileTest, CompleteFileLoadsWithoutSaving) {
    const std::string text =
        R"({"name": "me", "format": {"colour": "blue", "launch": {"option": "none", "command": ""}}})";
    write_text(config_path(), text);
    JsonConfigFile file(config_path(), schema);
    load(file);
    EXPECT_EQ(printers.normal.text(), "Loaded config from " + quoted_path() + "\n");
    EXPECT_EQ(printers.warning.text(), "");
    EXPECT_EQ(printers.error.text(), "");
    EXPECT_EQ(schema.format.colour.fetch_value_or_default(file), "blue");
    EXPECT_EQ(read_text(config_path()), text);
    EXPECT_FALSE(std::filesystem::exists(backup_path()));
}

// Filling gaps changes nothing else. The unknown "extra" draws a warning but stays and is sorted
// to the front, and "Custom" keeps its spelling although reading it gives "custom". The backup
// holds the text as it was before the save.
TEST_F(JsonConfigFileTest, MissingEntriesAreAddedAndSavedWithABackup) {
    const std::string text = R"({"format": {"colour": "blue", "launch": {"option": "Custom"}}, "extra": 1})";
    write_text(config_path(), text);
    JsonConfigFile file(config_path(), schema);
    load(file);
    EXPECT_EQ(printers.normal.text(), "Loaded config from " + quoted_path() +
                                          "\n"
                                          "Added config entry 'name'\n"
                                          "Added config entry 'format/launch/command'\n"
                                          "Saved config file " +
                                          quoted_path() + "\n");
    EXPECT_EQ(printers.warning.text(), "Config entry 'extra' is not recognised\n");
    EXPECT_EQ(printers.error.text(), "");
    EXPECT_EQ(read_text(backup_path()), text);
    EXPECT_EQ(read_text(config_path()), R"({
    "extra": 1,
    "format": {
        "colour": "blue",
        "launch": {
            "command": "",
            "option": "Custom"
        }
    },
    "name": "anon"
})");
}

// The two flags are separate because "not needed" skips the save during the load but leaves later
// saves open, while "failed" prevents both.
struct MigrationCase {
    const char* label;
    ConfigMigrationResult result;
    bool saves_during_load;
    bool later_saves_allowed;
};

TEST_F(JsonConfigFileTest, MigrationResultDecidesSaving) {
    // The document is complete, so no added entry can trigger a save and only the migration result
    // decides.
    const std::string text =
        R"({"name": "old", "format": {"colour": "c", "launch": {"option": "none", "command": ""}}})";
    const std::vector<MigrationCase> cases{
        {"successful", ConfigMigrationResult::SUCCESSFUL, true, true},
        {"not needed", ConfigMigrationResult::NOT_NEEDED, false, true},
        {"failed", ConfigMigrationResult::FAILED, false, false},
    };
    for (const MigrationCase& c : cases) {
        SCOPED_TRACE(c.label);
        clear_printers();
        // A backup left from the previous case would make the check for a save during this load
        // pass wrongly.
        std::filesystem::remove(backup_path());
        write_text(config_path(), text);
        JsonConfigFile file(config_path(), schema, [&](Json& document, IPrinter& normal, IPrinter& error) {
            // Changes stay even when the migration fails, and validation still runs on them.
            document["name"] = 42;
            normal.writeln("migrating");
            if (c.result == ConfigMigrationResult::FAILED) error.writeln("migration failed");
            return c.result;
        });
        load(file);
        EXPECT_EQ(printers.error.text(), c.result == ConfigMigrationResult::FAILED
                                             ? "migration failed\nConfig entry 'name' is not text\n"
                                             : "Config entry 'name' is not text\n");
        EXPECT_EQ(std::filesystem::exists(backup_path()), c.saves_during_load);
        // The number 42 appears only in the migrated document, so finding it in the file shows
        // that the document was written.
        EXPECT_EQ(read_text(config_path()).find("42") != std::string::npos, c.saves_during_load);
        EXPECT_EQ(file.load_was_successful(), c.later_saves_allowed);

        // An explicit save now writes the 42 unless the migration failed. For "not needed" this is
        // the first time it reaches the disk.
        clear_printers();
        save(file);
        EXPECT_EQ(read_text(config_path()).find("42") != std::string::npos, c.later_saves_allowed);
        EXPECT_EQ(printers.warning.text(),
                  c.later_saves_allowed ? "" : "Config not saved due to initial loading error\n");
    }
}

TEST_F(JsonConfigFileTest, BackupFailureStopsTheSave) {
    write_text(config_path(), "{}");
    // A directory under the backup's name makes the backup fail. The save has to stop there, since
    // going on would overwrite the only copy of the old settings.
    std::filesystem::create_directory(backup_path());
    JsonConfigFile file(config_path(), schema);
    save(file);
    EXPECT_EQ(printers.error.text(),
              "Unable to backup config to file '" + backup_path().string() + "': Is a directory\n");
    EXPECT_EQ(printers.warning.text(), "Config not saved due to backup error\n");
    EXPECT_EQ(printers.normal.text(), "");
    EXPECT_EQ(read_text(config_path()), "{}");

    // A later save tries again.
    clear_printers();
    // With the obstacle gone the same object saves normally, so a backup error does not block
    // saving for good as a failed load does.
    std::filesystem::remove(backup_path());
    save(file);
    EXPECT_EQ(printers.normal.text(), "Saved config file " + quoted_path() + "\n");
    EXPECT_EQ(read_text(backup_path()), "{}");
    EXPECT_EQ(read_text(config_path()), DEFAULT_FILE_TEXT);
}

// The parent directory does not exist. No old file exists either, so no backup error may appear
// beside the write error.
TEST_F(JsonConfigFileTest, WriteFailureIsOneErrorLine) {
    const std::filesystem::path path = directory.path() / "missing" / "user-config.json";
    JsonConfigFile file(path, schema);
    save(file);
    EXPECT_EQ(printers.error.text(),
              "Unable to write config to file '" + path.string() + "': No such file or directory\n");
    EXPECT_EQ(printers.normal.text(), "");
    EXPECT_EQ(printers.warning.text(), "");
}

// A save writes a temporary file and renames it into place, which a read-only file would not
// stop: the user's choice is honoured instead.
TEST_F(JsonConfigFileTest, ReadOnlyFileIsNeverReplaced) {
    // Lacks most of the schema's entries, which makes the load want to save.
    const std::string incomplete = R"({"name": "mine"})";
    const std::string refusal = "Unable to write config to file " + quoted_path() + ": Permission denied\n";
    for (const std::filesystem::perms mode : {std::filesystem::perms::owner_read,
                                              std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                                  std::filesystem::perms::others_read}) {
        // The trace prints the mode in decimal: 256 for octal 0400 and 292 for octal 0444.
        SCOPED_TRACE(static_cast<int>(mode));
        clear_printers();
        std::filesystem::remove(backup_path());
        write_text(config_path(), incomplete);
        std::filesystem::permissions(config_path(), mode);
        JsonConfigFile file(config_path(), schema);
        // Its missing entries ask for a save during the load.
        load(file);
        // The entries are still added in memory; only the write is refused.
        EXPECT_NE(printers.normal.text().find("Added config entry "), std::string::npos) << printers.normal.text();
        EXPECT_EQ(printers.normal.text().find("Saved config file "), std::string::npos) << printers.normal.text();
        EXPECT_EQ(printers.error.text(), refusal);
        clear_printers();
        save(file);
        EXPECT_EQ(printers.error.text(), refusal);
        EXPECT_EQ(printers.normal.text(), "");
        EXPECT_EQ(read_text(config_path()), incomplete);
        EXPECT_EQ(std::filesystem::status(config_path()).permissions() & std::filesystem::perms::mask, mode);
        // The refusal has to come before the backup step, or a save that changes nothing would
        // still leave a new file behind.
        EXPECT_FALSE(std::filesystem::exists(backup_path()));
        // The next round writes to the same path again, so the owner gets write access back first.
        std::filesystem::permissions(config_path(), std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add);
    }
}

// Two instances starting at once both find an old file to migrate unless they take turns; the
// later one's backup would then hold the migrated file and the old one would be lost.
TEST_F(JsonConfigFileTest, LoadsTakeTurnsSoTheBackupKeepsTheFileFromBeforeTheMigration) {
    const std::string old_text =
        R"({"name": "v1", "format": {"colour": "c", "launch": {"option": "none", "command": ""}}})";
    // Acts only on "v1". The instance that loads second finds "v2" and answers NOT_NEEDED, so it
    // does not save and the first one's backup stays as it is.
    const ConfigMigration migration = [](Json& document, IPrinter&, IPrinter&) {
        if (document["name"] != "v1") return ConfigMigrationResult::NOT_NEEDED;
        // As long as a real migration and save may take on a slow disk.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        document["name"] = "v2";
        return ConfigMigrationResult::SUCCESSFUL;
    };
    // A race shows up only by chance, so the start is repeated many times with the old file
    // restored and the backup removed.
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        std::filesystem::remove(backup_path());
        write_text(config_path(), old_text);
        // Both threads build their object first and then wait here for each other, so that the two
        // loads begin as close together as possible.
        std::latch start(2);
        const auto instance = [&] {
            // Each instance has its own printers, so the threads do not write to shared ones and
            // the output of each can be checked separately.
            ConfigTestPrinters own;
            JsonConfigFile file(config_path(), schema, migration);
            start.arrive_and_wait();
            file.load(own.normal, own.warning, own.error);
            EXPECT_EQ(own.error.text(), "");
            EXPECT_EQ(own.warning.text(), "");
        };
        {
            // A jthread joins when it is destroyed, so both loads have finished when this block
            // ends and the files can be checked.
            std::jthread first(instance);
            std::jthread second(instance);
        }
        EXPECT_EQ(read_text(backup_path()), old_text);
        EXPECT_NE(read_text(config_path()).find("\"v2\""), std::string::npos);
    }
    // The lock file stays after the loads. It is separate from the config file, which a save
    // replaces by renaming.
    EXPECT_TRUE(std::filesystem::is_regular_file(directory.path() / "user-config.json.lock"));
}

// Loading only warns about "old"; removing it takes this explicit call. The change stays in
// memory, and the file keeps its text until someone saves.
TEST_F(JsonConfigFileTest, PurgeRemovesUnknownEntriesWithoutSaving) {
    const std::string text =
        R"({"name": "n", "old": 1, "format": {"colour": "c", "launch": {"option": "none", "command": ""}}})";
    write_text(config_path(), text);
    JsonConfigFile file(config_path(), schema);
    load(file);
    clear_printers();
    EXPECT_TRUE(file.try_purge(printers.normal));
    EXPECT_EQ(printers.normal.text(), "Removed unrecognised config entry 'old'\n");
    EXPECT_FALSE(file.dictionary().contains("old"));
    EXPECT_EQ(read_text(config_path()), text);
    // Nothing unknown is left, so the second purge reports no change.
    EXPECT_FALSE(file.try_purge(printers.normal));
}

}  // namespace
}  // namespace torvix::config_test
