#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torvix {

// The whole file as bytes, or nothing (with the system's reason in `error`) when unreadable.
// Only regular files of at most MAX_READ_FILE_SIZE bytes are read.
std::optional<std::string> try_read_file(const std::filesystem::path& path, std::string* error = nullptr);

// What a write does with a symbolic link in the file's place.
enum class LinkHandling {
    REPLACE_LINK,        // the link is replaced by the file
    WRITE_THROUGH_LINK,  // the link's final target is written and the link stays
};

// A file written in pieces through a temporary file in the same directory ("{name}.tmp-" and six
// letters or digits), which takes the file's place only on `commit`; dropped before that, the
// temporary is removed. So a large file is never held whole, and an interrupted write never
// leaves a half-written file. The file keeps its permissions, or gets `permissions` when given,
// or those of a plain new file. Throws std::system_error on failure.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(const std::filesystem::path& path, LinkHandling links = LinkHandling::REPLACE_LINK,
                              std::optional<std::filesystem::perms> permissions = std::nullopt);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    void write(std::string_view data);
    // Flushes the data to the disk and moves the file into its place; nothing can be written after.
    void commit();

private:
    [[noreturn]] void fail(const char* what);

    std::filesystem::path target_;
    std::string temp_name_;
    unsigned int mode_ = 0;
    int fd_ = -1;
};

// Writes the file through a temporary file in the same directory and a rename, so that an
// interrupted write never leaves a half-written file. The file keeps its permissions, or gets
// `permissions` when given, or those of a plain new file. Throws std::system_error on failure.
void write_file_atomically(const std::filesystem::path& path, std::string_view content,
                           LinkHandling links = LinkHandling::REPLACE_LINK,
                           std::optional<std::filesystem::perms> permissions = std::nullopt);

// Why the user must not replace an existing file (followed through links), though a write
// through a temporary file and a rename would succeed: its owner's write permission is off and
// the user owns it (which even the superuser honours here), or the system refuses writing it.
// Nothing when it may be written or does not exist.
[[nodiscard]] std::optional<std::string> try_find_write_refusal(const std::filesystem::path& path);

// The temporary files that write_file_atomically leaves beside the given files when the process
// is killed mid-write: regular files named "{name}.tmp-" and six letters or digits, last changed
// at least `minimum_age` ago (a younger one may belong to a write still in progress). Each
// directory is read once; one that cannot be read is passed over.
[[nodiscard]] std::vector<std::filesystem::path> find_stale_write_temporaries(
    const std::vector<std::filesystem::path>& list_of_paths, std::chrono::seconds minimum_age);

}  // namespace torvix
