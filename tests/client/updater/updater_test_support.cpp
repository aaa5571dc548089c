/*
 * Gives the updater tests their fixtures: scratch files on disk, the three update documents as
 * JSON or loaded schemas, and helpers that check results without calling the updater itself. Tests
 * describe releases as plain structs, and the JSON builders turn these into documents that agree
 * with each other, because both the version manifest and the update directory name a core file by
 * sha3_224_hex of its content. The zip helpers go through command_output to Python and cut its
 * output up with lines_of. The two directory classes undo their effect in their destructors, so
 * cleaning up depends on scope.
 */
#include "client/updater/updater_test_support.hpp"

#include <openssl/evp.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace torvix::updater_test {

ScratchDirectory::ScratchDirectory() {
    std::string name_template = (std::filesystem::temp_directory_path() / "torvix-updater-test-XXXXXX").string();
    // mkdtemp overwrites the six X characters in place, so it needs the string's own writable
    // buffer. If it fails, the constructor throws and the destructor never runs on an empty path_.
    if (mkdtemp(name_template.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = name_template;
}

ScratchDirectory::~ScratchDirectory() {
    std::error_code error;
    // Read-only files and directories must not stop the clean-up.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, error)) {
        // The iterator opens a subdirectory only when it moves on from it, so granting the owner's
        // rights here comes in time for the descent. Errors go into a code because a destructor
        // must not throw.
        std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, error);
    }
    std::filesystem::remove_all(path_, error);
}

void ScratchDirectory::write(const std::filesystem::path& name, std::string_view content) const {
    const std::filesystem::path path = path_ / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream stream(path, std::ios::binary | std::ios::trunc);
    stream.write(content.data(), static_cast<std::streamsize>(content.size()));
    if (!stream) throw std::runtime_error("cannot write " + path.string());
}

// A file that cannot be opened reads as an empty string, the same as an empty file; use exists()
// to tell them apart.
std::string ScratchDirectory::read(const std::filesystem::path& name) const {
    std::ifstream stream(path_ / name, std::ios::binary);
    std::ostringstream content;
    content << stream.rdbuf();
    return content.str();
}

bool ScratchDirectory::exists(const std::filesystem::path& name) const {
    // symlink_status does not follow links, so a dangling symbolic link still counts as existing.
    return std::filesystem::exists(std::filesystem::symlink_status(path_ / name));
}

std::string ScratchDirectory::url_of(const std::filesystem::path& name) const {
    // The absolute path brings the third slash. Nothing is percent-encoded, so names should hold
    // only characters that are plain in a URL.
    return "file://" + (path_ / name).string();
}

// The old directory is stored before the change, which affects the whole process. Nested objects
// must end in reverse order for the first directory to come back.
WorkingDirectoryChange::WorkingDirectoryChange(const std::filesystem::path& directory)
    : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(directory);
}

WorkingDirectoryChange::~WorkingDirectoryChange() {
    std::error_code error;
    std::filesystem::current_path(previous_, error);
}

std::string sha3_224_hex(std::string_view content) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    EVP_DigestInit_ex(context, EVP_sha3_224(), nullptr);
    EVP_DigestUpdate(context, content.data(), content.size());
    EVP_DigestFinal_ex(context, digest, &length);
    EVP_MD_CTX_free(context);
    static constexpr char HEX[] = "0123456789abcdef";
    std::string text;
    // The high half of each byte comes first, so 0xa7 becomes "a7"; the 28 bytes of SHA3-224 give
    // 56 characters.
    for (unsigned int i = 0; i < length; ++i) {
        text += HEX[digest[i] >> 4];
        text += HEX[digest[i] & 0x0f];
    }
    return text;
}

OrderedJson local_manifest_json(const LocalInstallation& installation) {
    OrderedJson config_files = OrderedJson::object();
    // JSON keys are strings, so the numbers are converted. The map is walked in numeric order, so
    // 2 is added before 10.
    for (const auto& [key, filename] : installation.config_files) config_files[std::to_string(key)] = filename;
    return OrderedJson{{"format", 1},
                       {"variant", installation.variant},
                       {"version", installation.version},
                       {"date", "2024-01-01"},
                       {"coreFiles", installation.core_files},
                       {"configFiles", config_files}};
}

OrderedJson version_manifest_json(const std::vector<std::pair<std::string, std::vector<Release>>>& variants) {
    OrderedJson variants_json = OrderedJson::object();
    for (const auto& [name, releases] : variants) {
        OrderedJson versions = OrderedJson::object();
        for (const auto& release : releases) {
            OrderedJson core_files = OrderedJson::object();
            for (const auto& file : release.core_files) {
                OrderedJson core_file{{"digest", sha3_224_hex(file.content)}};
                // The key is written only for executables; for other files it is absent, not
                // false.
                if (file.exe) core_file["exe"] = true;
                core_files[file.filename] = core_file;
            }
            OrderedJson config_files = OrderedJson::object();
            for (const auto& [key, filename] : release.config_files) config_files[std::to_string(key)] = filename;
            OrderedJson launch_files = OrderedJson::object();
            for (const auto& [system, filename] : release.launch_files) launch_files[system] = filename;
            // Versions are keyed by name, so a repeated version within one variant replaces the
            // earlier one.
            versions[release.version] = OrderedJson{{"date", release.date},
                                                    {"log", "Release " + release.version},
                                                    {"launchFiles", launch_files},
                                                    {"coreFiles", core_files},
                                                    {"configFiles", config_files}};
        }
        variants_json[name] = OrderedJson{{"summary", "The " + name + " line"}, {"versions", versions}};
    }
    return OrderedJson{{"format", 2}, {"variants", variants_json}};
}

OrderedJson update_directory_json(const std::vector<Release>& releases, std::string_view version_manifest_url,
                                  std::string_view asset_url_prefix, std::int64_t size_adjustment) {
    OrderedJson assets = OrderedJson::object();
    for (const auto& release : releases) {
        for (const auto& file : release.core_files) {
            const std::string digest = sha3_224_hex(file.content);
            // Files with equal content share a digest and end up as one asset, even across
            // releases.
            assets[digest] =
                OrderedJson{{"uri", std::string(asset_url_prefix) + digest},
                            {"size", static_cast<std::int64_t>(file.content.size()) + size_adjustment}};
        }
    }
    return OrderedJson{{"format", 2},
                       {"versionManifestUri", std::string(version_manifest_url)},
                       {"assetRegister", OrderedJson{{"assets", assets}}}};
}

std::unique_ptr<LocalManifestSchema> load_local_manifest(const OrderedJson& value) {
    auto document = std::make_unique<LocalManifestSchema>();
    document->load(value);
    return document;
}

std::unique_ptr<VersionManifestSchema> load_version_manifest(const OrderedJson& value) {
    auto document = std::make_unique<VersionManifestSchema>();
    document->load(value);
    return document;
}

std::unique_ptr<UpdateDirectorySchema> load_update_directory(const OrderedJson& value) {
    auto document = std::make_unique<UpdateDirectorySchema>();
    document->load(value);
    return document;
}

// Only standard output is collected, and the exit status is not looked at: a command that fails
// yields whatever it printed, perhaps nothing. Only a pipe that cannot be opened throws.
std::string command_output(const std::string& command_line) {
    std::string output;
    FILE* pipe = popen(command_line.c_str(), "r");
    if (pipe == nullptr) throw std::runtime_error("cannot run " + command_line);
    char buffer[4096];
    std::size_t count = 0;
    while ((count = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, count);
    pclose(pipe);
    return output;
}

// The script and the path stand in single quotes for the shell, so neither may contain one.
// Content with line breaks spreads an entry over several result lines.
std::vector<std::string> zip_entries(const std::filesystem::path& archive) {
    const std::string script =
        "import sys, zipfile\n"
        "with zipfile.ZipFile(sys.argv[1]) as z:\n"
        "    for i in z.infolist(): print(i.filename, i.compress_type, z.read(i).decode())\n";
    return lines_of(command_output("python3 -c '" + script + "' '" + archive.string() + "'"));
}

std::vector<std::string> zip_entry_names(const std::filesystem::path& archive) {
    const std::string script =
        "import sys, zipfile\n"
        "with zipfile.ZipFile(sys.argv[1]) as z:\n"
        "    for name in z.namelist(): print(name)\n";
    return lines_of(command_output("python3 -c '" + script + "' '" + archive.string() + "'"));
}

// "a\n\nb\n" gives "a", "" and "b": after the last line break start equals the size and the loop
// ends. Text without a final line break leaves through the npos branch.
std::vector<std::string> lines_of(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// One pass is enough, since taking the earliest match never spoils a later one. Each line serves
// one wanted entry at most: {a, b, a, c} holds {a, a, c}, but {a, c} does not. An empty `wanted`
// is always found.
bool contains_in_order(const std::vector<std::string>& lines, const std::vector<std::string>& wanted) {
    std::size_t next = 0;
    for (const auto& line : lines) {
        if (next < wanted.size() && line == wanted[next]) ++next;
    }
    return next == wanted.size();
}

}  // namespace torvix::updater_test
