/*
 * Checks how the path of a file URL becomes a local path, and how a file at such a path is read.
 * The first test is a pure conversion, with the platform as an argument, so Windows rules are
 * checked on any system. The second reads real files from a temporary directory and compares the
 * result together with the progress lines.
 */
#include "common/internet/file_path_scraper.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "common/internet/internet_test_process.hpp"
#include "common/internet/internet_test_recorders.hpp"

namespace torvix {
namespace {

using internet_test::RecordedProgress;
using internet_test::TemporaryDirectory;

TEST(FilePathScraperTest, TurnsUrlPathsIntoLocalPaths) {
    struct Case {
        std::string url_path;
        Platform platform;
        std::string expected;
    };
    // Escapes are decoded once, so %25 gives a plain percent sign, and malformed ones stay as
    // written. A query or fragment is cut off. On Windows the slash before a drive letter goes, d|
    // becomes d:, and slashes turn into backslashes; without a drive the leading one remains.
    const std::vector<Case> cases = {
        {"/tmp/update/directory.json", Platform::LINUX, "/tmp/update/directory.json"},
        {"/tmp/a%20b/%C3%A9t%C3%A9.json", Platform::LINUX, "/tmp/a b/\xC3\xA9t\xC3\xA9.json"},
        {"/tmp/100%25/x", Platform::MACOS, "/tmp/100%/x"},
        {"/tmp/bad%zzescape%4", Platform::LINUX, "/tmp/bad%zzescape%4"},
        {"/tmp/file.json?query#fragment", Platform::LINUX, "/tmp/file.json"},
        {"/C:/Program%20Files/Torvix/x.json", Platform::WINDOWS, "C:\\Program Files\\Torvix\\x.json"},
        {"/d|/old/form.json", Platform::WINDOWS, "d:\\old\\form.json"},
        {"/no/drive.json", Platform::WINDOWS, "\\no\\drive.json"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(local_path_of_file_url_path(c.url_path, c.platform), c.expected) << c.url_path;
    }
}

TEST(FilePathScraperTest, ReadsWholeFilesAndReportsProblems) {
    TemporaryDirectory directory;
    // Goes into the URL paths unescaped, so it must contain no %, ? or # that the conversion would
    // change.
    const std::string root = directory.path().string();
    std::ofstream(directory.path() / "data file.txt") << "content";
    std::ofstream(directory.path() / "empty.txt");
    struct Case {
        std::string url_path;
        std::optional<std::string> expected_error;
        std::string expected_content;
        std::vector<std::string> expected_events;
    };
    // The line with 0% comes before the outcome is known, so a failed read still reports it and
    // then nothing more. The %00 decodes to a null byte, at which a C call would end the path, so
    // it has its own error. The expected text adds that byte as a string of length one, since a
    // literal would stop there.
    const std::vector<Case> cases = {
        {root + "/data%20file.txt", std::nullopt, "content",
         {"Reading file '" + root + "/data file.txt' [0%]", "Read 7 bytes [100%]"}},
        {root + "/empty.txt", std::nullopt, "", {"Reading file '" + root + "/empty.txt' [0%]", "Read 0 bytes [100%]"}},
        {root + "/missing.txt", "Cannot read from file '" + root + "/missing.txt': No such file or directory", "",
         {"Reading file '" + root + "/missing.txt' [0%]"}},
        {root, "Cannot read from file '" + root + "': Is a directory", "", {"Reading file '" + root + "' [0%]"}},
        {root + "/data%00file.txt", "Cannot read from file '" + root + "/data" + std::string(1, '\0') +
                                        "file.txt': embedded null byte",
         "", {"Reading file '" + root + "/data" + std::string(1, '\0') + "file.txt' [0%]"}},
    };
    // One scraper serves the whole table, so a failed read must not affect the next.
    FilePathScraper scraper;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url_path);
        RecordedProgress progress;
        const ScrapeResult result = scraper.try_scrape_path(c.url_path, progress.callback());
        EXPECT_EQ(result.error_message, c.expected_error);
        EXPECT_EQ(result.redirection_url, std::nullopt);
        EXPECT_EQ(result.content, c.expected_content);
        EXPECT_EQ(progress.events, c.expected_events);
    }
}

}  // namespace
}  // namespace torvix
