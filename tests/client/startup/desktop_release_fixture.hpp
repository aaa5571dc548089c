#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "client/updater/updater_test_support.hpp"

namespace torvix::updater_test {

// The application without its debug sections: an update copies and hashes it several times.
inline const std::filesystem::path STRIPPED_APPLICATION = TORVIX_BINARY_DIR "/torvix-stripped";

// Records how it was started, then starts the new application without the data files, which the
// test installations do not have.
inline constexpr std::string_view DESKTOP_LAUNCHER =
    "#!/bin/sh\necho \"$@\" > launched-with.txt\nexec ./torvix \"$@\" --no-load\n";

// The whole content of a file; empty when it cannot be read.
std::string file_text(const std::filesystem::path& path);

// The real application as release 1.0, and as release 1.1: the same program with trailing bytes,
// still runnable but with a digest of its own.
struct DesktopApplications {
    std::string release_1_0;
    std::string release_1_1;
};
DesktopApplications desktop_applications();

// Writes the release's core files into `directory`, its executables runnable.
void install_release(const std::filesystem::path& directory, const Release& release);

// Publishes the releases as the one variant "main" under `directory`: directory.json, the version
// manifest beside it and the core files under assets/. Returns the file URL of directory.json.
std::string publish_releases(const std::filesystem::path& directory, const std::vector<Release>& releases);

}  // namespace torvix::updater_test
