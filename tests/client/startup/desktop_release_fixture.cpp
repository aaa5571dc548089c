#include "client/startup/desktop_release_fixture.hpp"

#include <fstream>

#include "common/util/file_io.hpp"

namespace torvix::updater_test {

namespace {

// Creates missing parents, so names such as extra/new.txt work, and replaces an existing file.
void write_file(const std::filesystem::path& path, std::string_view content) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream stream(path, std::ios::binary | std::ios::trunc);
    stream.write(content.data(), static_cast<std::streamsize>(content.size()));
}

}  // namespace

std::string file_text(const std::filesystem::path& path) { return try_read_file(path).value_or(std::string()); }

DesktopApplications desktop_applications() {
    std::string application = file_text(STRIPPED_APPLICATION);
    std::string newer = application + "\ntorvix 1.1.0\n";
    return {std::move(application), std::move(newer)};
}

void install_release(const std::filesystem::path& directory, const Release& release) {
    for (const ReleaseFile& file : release.core_files) {
        write_file(directory / file.filename, file.content);
        if (file.exe) std::filesystem::permissions(directory / file.filename, std::filesystem::perms(0755));
    }
}

std::string publish_releases(const std::filesystem::path& directory, const std::vector<Release>& releases) {
    // Assets are named by digest, so content shared by two releases, such as an unchanged
    // launcher, is written twice to one file.
    for (const Release& release : releases)
        for (const ReleaseFile& file : release.core_files)
            write_file(directory / "assets" / sha3_224_hex(file.content), file.content);
    write_file(directory / "directory.json", update_directory_json(releases, "versions.json", "assets/").dump());
    write_file(directory / "versions.json", version_manifest_json({{"main", releases}}).dump());
    return "file://" + (directory / "directory.json").string();
}

}  // namespace torvix::updater_test
