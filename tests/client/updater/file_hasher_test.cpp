/*
 * Runs the local file hasher and file tester against real files in a scratch directory. The digest
 * test writes a string to disk, hashes the file and compares the hex text with a digest taken from
 * the same string in memory. The other tests pin how a regular file, a directory and a missing
 * path are told apart: by exception type and message for the hasher, by two flags for the tester.
 */
#include "client/updater/file_hasher.hpp"

#include <gtest/gtest.h>

#include "client/updater/file_tester.hpp"
#include "client/updater/updater_test_support.hpp"

namespace torvix {
namespace {

using updater_test::ScratchDirectory;
using updater_test::sha3_224_hex;

TEST(LocalFileHasher, DigestsMatchAnIndependentHashAcrossBlockBoundaries) {
    const ScratchDirectory directory;
    // The sizes are 0, 6, BLOCK_SIZE and 2 * BLOCK_SIZE + 17 bytes, so reading covers no data, a
    // partial block, an exact block, and two full blocks with a 17-byte tail.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"empty", ""},
        {"small", "torvix"},
        {"one-block", std::string(LocalFileHasher::BLOCK_SIZE, 'a')},
        {"block-and-a-bit", std::string(LocalFileHasher::BLOCK_SIZE * 2 + 17, 'z')},
    };
    const LocalFileHasher hasher;
    for (const auto& [name, content] : cases) {
        directory.write(name, content);
        EXPECT_EQ(hasher.hash_file(directory / name).text(), sha3_224_hex(content)) << name;
    }
}

TEST(LocalFileHasher, MissingFileIsNotFoundAndOtherFailuresAreHashErrors) {
    const ScratchDirectory directory;
    const LocalFileHasher hasher;
    const auto missing = directory / "missing.bin";
    try {
        static_cast<void>(hasher.hash_file(missing));
        FAIL() << "no error";
    } catch (const HashFileNotFoundError& error) {
        EXPECT_EQ(std::string(error.what()), "File '" + missing.string() + "' not found");
    }
    std::filesystem::create_directory(directory / "folder");
    try {
        static_cast<void>(hasher.hash_file(directory / "folder"));
        FAIL() << "no error";
    } catch (const HashFileNotFoundError&) {
        // Handlers are tried in order, so a not-found error is stopped here and cannot pass as the
        // general failure expected below.
        FAIL() << "a directory is not a missing file";
    } catch (const HashError& error) {
        EXPECT_EQ(std::string(error.what()), "Error hashing '" + (directory / "folder").string() + "': Is a directory");
    }
}

TEST(LocalFileTester, TellsFilesFromDirectoriesAndMissingPaths) {
    const ScratchDirectory directory;
    directory.write("file.txt", "x");
    std::filesystem::create_directory(directory / "folder");
    struct Case {
        std::string name;
        bool does_exist;
        bool is_file;
    };
    const std::vector<Case> cases{{"file.txt", true, true}, {"folder", true, false}, {"missing", false, false}};
    const LocalFileTester tester;
    for (const auto& test_case : cases) {
        const FileStat stat = tester.stat_file(directory / test_case.name);
        // The queried path comes back in the result even when nothing exists there.
        EXPECT_EQ(stat.filepath, directory / test_case.name);
        EXPECT_EQ(stat.does_exist, test_case.does_exist) << test_case.name;
        EXPECT_EQ(stat.is_file, test_case.is_file) << test_case.name;
    }
}

}  // namespace
}  // namespace torvix
