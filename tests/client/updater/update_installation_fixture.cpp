/*
 * Builds a small installed application on disk, along with the update sequence that a test wants
 * performed on it. The constructor lays out files of several modes and gives the sequence four
 * actions without entries. The helpers then fill those actions and store the asset files they
 * refer to, and write_sequence saves the whole sequence to sequence_file(). Entries added after
 * that call stay in memory until it is called again. Because image() returns plain values, states
 * taken at different moments can be compared directly.
 */
#include "client/updater/update_installation_fixture.hpp"

#include "client/updater/temp_directory.hpp"

namespace torvix::updater_test {

UpdateInstallationFixture::UpdateInstallationFixture() {
    // Creates root() as well, since the temporary directory lies inside it.
    std::filesystem::create_directories(temp());
    install("torvix", "program 1.0", EXECUTABLE);
    install("launch.sh", "#!/bin/sh\nexec ./torvix\n", EXECUTABLE);
    install("data.txt", "data 1.0", PLAIN);
    install("docs/readme.txt", "readme 1.0", READ_ONLY);
    install("user-config.json", "{\"format\": 1, \"theme\": \"mine\"}", PRIVATE);
    install("user-variables.json", "{\"$fav\": \"author is me\"}", PRIVATE);
    sequence.set_root_directory(root());
    sequence.set_temp_directory(temp());
    // An action without entries still appears in the written sequence: with no renames added,
    // priority 2 is there with an empty list.
    static_cast<void>(sequence.add_delete_files_action(1));
    static_cast<void>(sequence.add_move_files_action(2));
    static_cast<void>(sequence.add_emplace_files_action(3));
    static_cast<void>(sequence.add_set_files_attribute_action(4));
}

void UpdateInstallationFixture::install(const std::filesystem::path& filename, std::string_view content,
                                        std::filesystem::perms mode) const {
    scratch.write(root() / filename, content);
    // The mode is set last, so that one without write permission, such as READ_ONLY, can't hinder
    // writing the content.
    std::filesystem::permissions(root() / filename, mode);
}

std::string UpdateInstallationFixture::add_asset(std::string_view content) const {
    // The prefix belongs to the name on disk but not to the returned name, so entries refer to an
    // asset by its bare digest. Equal contents share one asset file.
    const std::string name = sha3_224_hex(content);
    scratch.write(temp() / (std::string(TempDirectory::FILE_PREFIX) + name), content);
    return name;
}

void UpdateInstallationFixture::replace(const std::string& filename, std::string_view content) {
    add_deletion(filename);
    add_emplacement(add_asset(content), filename);
}

void UpdateInstallationFixture::add_new(const std::string& filename, std::string_view content) {
    add_emplacement(add_asset(content), filename);
}

void UpdateInstallationFixture::add_deletion(const std::string& filename) {
    DeleteFile& entry = sequence.add_delete_files_action(1).add_file();
    entry.set_must_exist(false);
    entry.set_filename(filename);
}

void UpdateInstallationFixture::add_emplacement(const std::string& source_name, const std::string& filename) {
    EmplaceFile& entry = sequence.add_emplace_files_action(3).add_file();
    entry.set_source_filename(source_name);
    entry.set_target_filename(filename);
}

void UpdateInstallationFixture::add_rename(const std::string& from, const std::string& to) {
    MoveFile& entry = sequence.add_move_files_action(2).add_file();
    entry.set_must_exist(false);
    entry.set_original_filename(from);
    entry.set_new_filename(to);
}

void UpdateInstallationFixture::add_executable(const std::string& filename) {
    SetFileAttribute& entry = sequence.add_set_files_attribute_action(4).add_file();
    entry.set_filename(filename);
    entry.set_is_executable(true);
}

void UpdateInstallationFixture::write_sequence() const {
    scratch.write(sequence_file(), sequence.to_file_text());
}

InstallationImage UpdateInstallationFixture::image(bool with_interrupted_writes) const {
    InstallationImage image;
    auto entries = std::filesystem::recursive_directory_iterator(root());
    for (auto entry = std::filesystem::begin(entries); entry != std::filesystem::end(entries); ++entry) {
        if (entry->path() == temp()) {
            // This only stops the descent; the loop still goes on to the next sibling. It needs
            // the iterator itself, which a range-based for would hide.
            entry.disable_recursion_pending();
            continue;
        }
        const std::string name = entry->path().lexically_relative(root()).generic_string();
        // The whole relative name is searched, so entries below a directory with this mark are
        // left out too.
        if (!with_interrupted_writes && name.find(".tmp-") != std::string::npos) continue;
        // Reads the link itself instead of its target, so a link is recorded as one even when it
        // dangles.
        const auto status = entry->symlink_status();
        EntryImage entry_image{.kind = "other", .mode = status.permissions(), .content = {}};
        if (std::filesystem::is_symlink(status)) {
            entry_image = EntryImage{.kind = "link", .mode = {}, .content = std::filesystem::read_symlink(*entry)};
        } else if (std::filesystem::is_directory(status)) {
            entry_image.kind = "directory";
        } else if (std::filesystem::is_regular_file(status)) {
            entry_image.kind = "file";
            entry_image.content = scratch.read(entry->path());
        }
        image[name] = entry_image;
    }
    return image;
}

}  // namespace torvix::updater_test
