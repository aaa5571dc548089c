// A start with a snapshot of the same tease file must give exactly what loading the file gives;
// any snapshot that cannot be trusted must be passed over with one line, and written again.
#include "client/database/catalogue_snapshot_loader.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <future>

#include "client/database/catalogue_test_support.hpp"
#include "client/database/tease_database_loader.hpp"
#include "client/database/tease_description.hpp"
#include "common/output/print/capturing_printer.hpp"
#include "tools/mkcatalogue/catalogue_generator.hpp"

namespace torvix {
namespace {

using testing::CatalogueFakeProgressDisplay;
using testing::CatalogueTempDir;
using testing::describe_tease;

// What one start produced: the teases, the snapshot still to be written if there is one, and what
// the display was shown.
struct Load {
    std::vector<Tease> teases;
    std::optional<PendingCatalogueSnapshot> pending_snapshot;
    std::vector<std::string> lines;
    std::vector<int> percentages;
};

// Turns teases into text, so that two loads can be compared as a whole, order included.
std::vector<std::string> descriptions(const std::vector<Tease>& teases) {
    std::vector<std::string> result;
    for (const Tease& tease : teases) result.push_back(describe_tease(tease));
    return result;
}

// Changes one bit in place and keeps the file size, so the change can only be noticed by looking
// at the contents.
void flip_byte(const std::filesystem::path& file, std::uint64_t offset) {
    std::fstream stream(file, std::ios::in | std::ios::out | std::ios::binary);
    stream.seekg(static_cast<std::streamoff>(offset));
    const char byte = static_cast<char>(stream.get());
    // The read moved the position on, so it is set back to overwrite the same byte.
    stream.seekp(static_cast<std::streamoff>(offset));
    stream.put(static_cast<char>(byte ^ 0x20));
}

class CatalogueSnapshotLoaderTest : public ::testing::Test {
protected:
    // Generates a small tease file of its own for each test. The cache folder is only named, not
    // created, so a first load finds no snapshot and the writer has to make the folder.
    void SetUp() override {
        mkcatalogue::CatalogueOptions options;
        options.tease_count = 60;
        options.max_pages = 5;
        options.out_dir = directory.path() / "data";
        // Takes the generator's messages, which no test looks at.
        CapturingPrinter progress;
        summary = mkcatalogue::generate_catalogue(options, progress);
        tease_file = options.out_dir / "torvix-teases.dat";
        cache = directory.path() / "cache" / "torvix";
    }

    // Runs one start with a fresh display, so the lines and percentages belong to this load alone.
    Load load() const {
        CatalogueFakeProgressDisplay display;
        SnapshotTeaseLoad result = load_teases_through_snapshot(tease_file, cache, display, display.whole_slice());
        return Load{std::move(result.teases), std::move(result.pending_snapshot), display.lines(), display.percentages};
    }
    // What loading the tease file itself gives.
    std::vector<std::string> cold_load() const {
        // The cache folder is not passed on here, so the result cannot come from a snapshot and
        // can serve as the measure for the other loads.
        CatalogueFakeProgressDisplay display;
        return descriptions(load_teases_from_database_file(tease_file, display, display.whole_slice()));
    }
    // Writes the snapshot in the calling thread. The pending snapshot is moved out of the load, so
    // this works once per load. The ASSERT checks need a function returning void, and a failure
    // leaves only this helper, not the test that called it.
    static void write_snapshot(Load& load) {
        ASSERT_TRUE(load.pending_snapshot.has_value());
        CatalogueSnapshotWriter writer(std::move(*load.pending_snapshot));
        std::string error;
        ASSERT_TRUE(writer.try_write(load.teases, error)) << error;
    }
    std::filesystem::path snapshot_file() const {
        // The snapshot's path depends on the absolute, normalized path of the tease file, so the
        // test has to normalize it in the same way to find the file.
        return catalogue_snapshot_path(cache, std::filesystem::absolute(tease_file).lexically_normal());
    }
    // Builds the full line for a reason. With an empty reason it gives the part common to all such
    // lines, which one test uses as a prefix.
    std::string not_used_line(std::string_view reason) const {
        return "Catalogue snapshot '" + snapshot_file().string() + "' not used: " + std::string(reason);
    }

    CatalogueTempDir directory;
    mkcatalogue::CatalogueSummary summary;
    std::filesystem::path tease_file;
    std::filesystem::path cache;
};

// The lines of a start that used its snapshot. The Read, Unpack, Parse and Assemble steps of a
// normal load are missing, and that is how the tests tell the two apart.
const std::vector<std::string> WARM_LINES{"Load database", "  Snapshot : T", "Load completed: T"};

TEST_F(CatalogueSnapshotLoaderTest, WarmStartGivesEveryFieldOfEveryTeaseOfAColdLoad) {
    Load first = load();
    ASSERT_FALSE(first.lines.empty());
    EXPECT_EQ(first.lines.front(), not_used_line("not found"));
    // Only one line may be added to those of a normal load, and it has to come first.
    EXPECT_EQ(std::vector<std::string>(first.lines.begin() + 1, first.lines.end()),
              (std::vector<std::string>{"Load database", "  Read     : T", "  Unpack   : T", "  Parse    : T",
                                        "  Assemble : T", "Load completed: T"}));
    write_snapshot(first);

    const Load warm = load();
    EXPECT_EQ(warm.lines, WARM_LINES);
    // A snapshot that was used need not be written again.
    EXPECT_FALSE(warm.pending_snapshot.has_value());
    ASSERT_EQ(static_cast<std::int64_t>(warm.teases.size()), summary.teases);
    EXPECT_EQ(descriptions(warm.teases), cold_load());
    EXPECT_EQ(warm.percentages.back(), 100);
    // Teases of one author share one record again, as after a cold load.
    std::map<std::int64_t, const Author*> map_of_id_to_author;
    std::size_t shared = 0;
    for (const Tease& tease : warm.teases) {
        // The first tease of an author enters the address of its author object. For later ones
        // try_emplace leaves that entry alone, so the next check compares them with the first.
        const auto [place, added] = map_of_id_to_author.try_emplace(tease.author().author_id(), &tease.author());
        EXPECT_EQ(place->second, &tease.author());
        if (!added) ++shared;
    }
    // Without an author of several teases, the address check above would pass without comparing
    // anything.
    EXPECT_GT(shared, 0u) << "the catalogue should have authors of several teases";
}

TEST_F(CatalogueSnapshotLoaderTest, KeptLinesAreWrittenAgainInTheirPlace) {
    Load first = load();
    std::string error;
    // The snapshot is written by hand here, so it needs the tease file's real identity; otherwise
    // the load would pass it over.
    const std::optional<FileIdentity> identity = try_identify_file(first.pending_snapshot->tease_file_path, error);
    ASSERT_TRUE(identity) << error;
    write_catalogue_snapshot(snapshot_file(),
                             CatalogueSnapshotContent{*identity,
                                                      {{LoggedLine::Level::WARNING, "Something odd"},
                                                       {LoggedLine::Level::ERROR, "Something wrong"}}},
                             first.teases);
    // The kept lines must come after the snapshot step and before the closing line, in their
    // stored order and with the prefix of their level.
    EXPECT_EQ(load().lines, (std::vector<std::string>{"Load database", "  Snapshot : T", "Warning: Something odd",
                                                      "Error: Something wrong", "Load completed: T"}));
}

// One way to make a snapshot unusable, with the reason the loader must give for it.
struct BadSnapshotCase {
    // Also used as the name of the test instance, so it may hold only letters, digits and
    // underscores.
    std::string name;
    // Gets both paths, because some cases leave the snapshot alone and change the tease file.
    std::function<void(const std::filesystem::path& snapshot, const std::filesystem::path& tease_file)> spoil;
    std::string reason;
    // Whether the tease file still loads, and so asks for a new snapshot.
    bool file_loads = true;
};

// Adds the case parameter to the loader fixture, so each case starts with its own tease file and
// cache.
class BadSnapshotTest : public CatalogueSnapshotLoaderTest, public ::testing::WithParamInterface<BadSnapshotCase> {};

TEST_P(BadSnapshotTest, FallsBackToTheTeaseFileWithOneLineAndIsWrittenAgain) {
    Load first = load();
    write_snapshot(first);
    // Makes sure that the snapshot was good and in use before it is spoiled, so that the fallback
    // can only come from the spoiling.
    ASSERT_EQ(load().lines, WARM_LINES);

    GetParam().spoil(snapshot_file(), tease_file);
    Load fallback = load();
    ASSERT_GE(fallback.lines.size(), 3u);
    EXPECT_EQ(fallback.lines[0], not_used_line(GetParam().reason));
    EXPECT_EQ(fallback.lines[1], "Load database");
    // Checks only the start of the line, as the rest differs when the tease file itself is
    // damaged.
    EXPECT_EQ(fallback.lines[2].rfind("  Read", 0), 0u) << fallback.lines[2];
    // The cold load runs after the spoiling, so both sides read the tease file in its present
    // state.
    EXPECT_EQ(descriptions(fallback.teases), cold_load());
    ASSERT_EQ(fallback.pending_snapshot.has_value(), GetParam().file_loads);
    // A tease file that does not load leaves nothing to write, so the rest does not apply.
    if (!GetParam().file_loads) return;

    write_snapshot(fallback);
    const Load again = load();
    // The new snapshot must have replaced the bad one, or the reason would be reported again.
    EXPECT_EQ(again.lines, WARM_LINES);
    EXPECT_EQ(descriptions(again.teases), cold_load());
}

// Overwrites four bytes in place, in the byte order of the machine.
void put_u32(const std::filesystem::path& file, std::uint64_t offset, std::uint32_t value) {
    std::fstream stream(file, std::ios::in | std::ios::out | std::ios::binary);
    stream.seekp(static_cast<std::streamoff>(offset));
    char raw[sizeof value];
    std::memcpy(raw, &value, sizeof value);
    stream.write(raw, sizeof raw);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadSnapshotTest,
    ::testing::Values(
        BadSnapshotCase{"Missing", [](const auto& snapshot, const auto&) { std::filesystem::remove(snapshot); },
                        "not found"},
        BadSnapshotCase{"Truncated",
                        [](const auto& snapshot, const auto&) {
                            std::filesystem::resize_file(snapshot, std::filesystem::file_size(snapshot) / 2);
                        },
                        "cut short"},
        BadSnapshotCase{"FlippedByteInTheTeases", [](const auto& snapshot, const auto&) { flip_byte(snapshot, 200); },
                        "damaged"},
        BadSnapshotCase{"FlippedByteInTheTableOfContents",
                        [](const auto& snapshot, const auto&) {
                            // Counts from the end of the file, so the place does not depend on how
                            // much the teases take up.
                            flip_byte(snapshot, std::filesystem::file_size(snapshot) - 12);
                        },
                        "damaged"},
        BadSnapshotCase{"FlippedByteInTheHeader", [](const auto& snapshot, const auto&) { flip_byte(snapshot, 20); },
                        "damaged"},
        BadSnapshotCase{"OtherVersion",
                        [](const auto& snapshot, const auto&) {
                            // Only the version at offset 8 is changed and nothing else is adjusted
                            // to match. The reason must still name the version and not speak of
                            // damage.
                            put_u32(snapshot, 8, CATALOGUE_SNAPSHOT_VERSION + 1);
                        },
                        "format version " + std::to_string(CATALOGUE_SNAPSHOT_VERSION + 1) + " is not " +
                            std::to_string(CATALOGUE_SNAPSHOT_VERSION)},
        BadSnapshotCase{"SomeOtherFile",
                        [](const auto& snapshot, const auto&) {
                            // Replaces the whole contents with 100 letters, so the file does not
                            // even begin like a snapshot.
                            std::ofstream(snapshot, std::ios::trunc) << std::string(100, 'x');
                        },
                        "not a catalogue snapshot"},
        // Someone else could have put other teases in it.
        BadSnapshotCase{"GroupWritable",
                        [](const auto& snapshot, const auto&) {
                            // Adds one permission and leaves the contents intact, so the rights
                            // alone must lead to the refusal.
                            std::filesystem::permissions(snapshot, std::filesystem::perms::group_write,
                                                         std::filesystem::perm_options::add);
                        },
                        "writable by other users"},
        BadSnapshotCase{"WritableByAll",
                        [](const auto& snapshot, const auto&) {
                            std::filesystem::permissions(snapshot, std::filesystem::perms::others_write,
                                                         std::filesystem::perm_options::add);
                        },
                        "writable by other users"},
        BadSnapshotCase{"TeaseFileTouched",
                        [](const auto&, const auto& tease_file) {
                            // One nanosecond is enough: the stored time must match exactly, not
                            // just to the second.
                            std::filesystem::last_write_time(
                                tease_file, std::filesystem::last_write_time(tease_file) + std::chrono::nanoseconds(1));
                        },
                        "made from another version of the tease file"},
        BadSnapshotCase{"TeaseFileChangedWithTheSameSizeAndTime",
                        [](const auto&, const auto& tease_file) {
                            // The time is put back after the change and the size stays the same,
                            // so only the contents can give the change away. The flipped byte also
                            // keeps the tease file from loading, hence the false at the end of the
                            // case.
                            const auto time = std::filesystem::last_write_time(tease_file);
                            flip_byte(tease_file, std::filesystem::file_size(tease_file) / 2);
                            std::filesystem::last_write_time(tease_file, time);
                        },
                        "made from another version of the tease file", false}),
    [](const auto& info) { return info.param.name; });

// A FIFO without a writer would hold the start for ever if opening it waited for one.
TEST_F(CatalogueSnapshotLoaderTest, AFifoInPlaceOfTheSnapshotIsPassedOverAtOnce) {
    // Nothing has created the cache folder yet, and mkfifo does not make parent folders.
    std::filesystem::create_directories(cache);
    ASSERT_EQ(::mkfifo(snapshot_file().c_str(), 0600), 0);
    // Loads in another thread, so that the test can notice a load that hangs.
    auto loading = std::async(std::launch::async, [this] { return load(); });
    if (loading.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        // Lets a reader that waits for a writer go on, so that the test ends.
        const int writer = ::open(snapshot_file().c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0) ::close(writer);
        // Records the failure without leaving the test, so that the result is still collected
        // below.
        ADD_FAILURE() << "the load waited for a writer of the FIFO";
    }
    // Waits for the thread without a limit, which is why a blocked load has to be released first.
    const Load passed_over = loading.get();
    ASSERT_FALSE(passed_over.lines.empty());
    EXPECT_EQ(passed_over.lines.front(), not_used_line("not a regular file"));
    EXPECT_EQ(descriptions(passed_over.teases), cold_load());
}

TEST_F(CatalogueSnapshotLoaderTest, UnwritableCacheDirectoryCostsOnlyTheSnapshot) {
    // A file where the folder should be: no one, not even the superuser, can make it a folder.
    std::ofstream(directory.path() / "cache") << "in the way";
    Load first = load();
    EXPECT_EQ(descriptions(first.teases), cold_load());
    // The reason depends on what the system reports for such a path, so only the common beginning
    // of the line is compared.
    EXPECT_EQ(first.lines.front().rfind(not_used_line(""), 0), 0u) << first.lines.front();
    // The load does not yet know that the folder cannot be made, so it still asks for a snapshot.
    // The failure shows when the writer tries.
    ASSERT_TRUE(first.pending_snapshot.has_value());
    CatalogueSnapshotWriter writer(std::move(*first.pending_snapshot));
    std::string error;
    EXPECT_FALSE(writer.try_write(first.teases, error));
    EXPECT_FALSE(error.empty());
    // A failed write is given up: nothing stays pending for another attempt.
    EXPECT_FALSE(writer.is_pending());
}

TEST_F(CatalogueSnapshotLoaderTest, AFileChangedDuringTheLoadIsNotSnapshotted) {
    Load first = load();
    // The change comes after the load and before the write. Teases from the old contents must not
    // be stored as if they belonged to the file as it is now.
    std::filesystem::last_write_time(tease_file,
                                     std::filesystem::last_write_time(tease_file) + std::chrono::seconds(1));
    CatalogueSnapshotWriter writer(std::move(*first.pending_snapshot));
    std::string error;
    EXPECT_FALSE(writer.try_write(first.teases, error));
    EXPECT_EQ(error, "the tease file changed while it was loaded");
    // The refusal has to come before anything is put in the snapshot's place.
    EXPECT_FALSE(std::filesystem::exists(snapshot_file()));
}

TEST_F(CatalogueSnapshotLoaderTest, BackgroundWriteIsWaitedForAndThenUsed) {
    Load first = load();
    CatalogueSnapshotWriter writer(std::move(*first.pending_snapshot));
    // The teases stay in place until wait has returned, as the write may still be running until
    // then.
    writer.start_writing(first.teases);
    // An empty result means that there is no error to report.
    EXPECT_EQ(writer.wait(), std::nullopt);
    // The load must find a complete snapshot as soon as wait is over.
    EXPECT_EQ(load().lines, WARM_LINES);
}

// Without a tease file the usual "not found" line about the snapshot would only distract, so the
// first line must already be that of the normal load.
TEST_F(CatalogueSnapshotLoaderTest, MissingTeaseFileSaysNothingOfTheSnapshot) {
    std::filesystem::remove(tease_file);
    const Load missing = load();
    EXPECT_TRUE(missing.teases.empty());
    EXPECT_FALSE(missing.pending_snapshot.has_value());
    ASSERT_GE(missing.lines.size(), 3u);
    EXPECT_EQ(missing.lines[0], "Load database");
    // The text after this prefix is left unchecked; the whole line is shown if the check fails.
    EXPECT_EQ(missing.lines[2].rfind("Error: File access error: ", 0), 0u) << missing.lines[2];
}

}  // namespace
}  // namespace torvix
