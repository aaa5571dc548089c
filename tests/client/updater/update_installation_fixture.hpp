#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "client/updater/update_sequence_schema.hpp"
#include "client/updater/updater_test_support.hpp"

namespace torvix::updater_test {

// What one entry of an installation is: its kind, mode, and content or link target.
struct EntryImage {
    std::string kind;
    std::filesystem::perms mode = std::filesystem::perms::none;
    std::string content;

    friend bool operator==(const EntryImage&, const EntryImage&) = default;
};

// Every entry under a directory by relative name, leaving out the update's temporary
// directory and, when asked, the temporary files of an interrupted write.
using InstallationImage = std::map<std::string, EntryImage>;

// An installed application in "app" of a scratch directory, with the user's settings and
// variables, and its update's temporary directory "app/update-temp-test", where the start-up
// looks for interrupted updates. The sequence is built as the preparation builds it: deletions
// at 1, renames at 2, emplacements at 3 and attributes at 4.
class UpdateInstallationFixture {
public:
    static constexpr std::filesystem::perms EXECUTABLE = static_cast<std::filesystem::perms>(0755);
    static constexpr std::filesystem::perms PLAIN = static_cast<std::filesystem::perms>(0644);
    static constexpr std::filesystem::perms PRIVATE = static_cast<std::filesystem::perms>(0600);
    static constexpr std::filesystem::perms READ_ONLY = static_cast<std::filesystem::perms>(0444);

    UpdateInstallationFixture();

    [[nodiscard]] std::filesystem::path root() const { return scratch / "app"; }
    [[nodiscard]] std::filesystem::path temp() const { return scratch / "app/update-temp-test"; }
    [[nodiscard]] std::filesystem::path sequence_file() const { return temp() / "tvxu-update_sequence.json"; }

    // Writes an installed file with its mode.
    void install(const std::filesystem::path& filename, std::string_view content, std::filesystem::perms mode) const;
    // Stores the content as an asset named by its digest; returns the name.
    std::string add_asset(std::string_view content) const;

    // A changed core file: deleted, then emplaced from its asset.
    void replace(const std::string& filename, std::string_view content);
    // A new core file, emplaced from its asset.
    void add_new(const std::string& filename, std::string_view content);
    void add_deletion(const std::string& filename);
    void add_emplacement(const std::string& source_name, const std::string& filename);
    void add_rename(const std::string& from, const std::string& to);
    void add_executable(const std::string& filename);
    void write_sequence() const;

    [[nodiscard]] InstallationImage image(bool with_interrupted_writes = true) const;

    ScratchDirectory scratch;
    UpdateSequenceSchema sequence;
};

}  // namespace torvix::updater_test
