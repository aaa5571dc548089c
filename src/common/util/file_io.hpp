#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/system/native_file.hpp"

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
    [[noreturn]] void fail(const char* what, std::error_code error);

    std::filesystem::path target_;
    std::filesystem::path temp_path_;
    std::uint32_t mode_ = 0;
    NativeFile file_;
};

// Writes the file through a temporary file in the same directory and a rename, so that an
// interrupted write never leaves a half-written file. The file keeps its permissions, or gets
// `permissions` when given, or those of a plain new file. Throws std::system_error on failure.
void write_file_atomically(const std::filesystem::path& path, std::string_view content,
                           LinkHandling links = LinkHandling::REPLACE_LINK,
                           std::optional<std::filesystem::perms> permissions = std::nullopt);

// The temporary files that write_file_atomically leaves beside the given files when the process
// is killed mid-write: regular files named "{name}.tmp-" and six letters or digits, last changed
// at least `minimum_age` ago (a younger one may belong to a write still in progress). Each
// directory is read once; one that cannot be read is passed over.
[[nodiscard]] std::vector<std::filesystem::path> find_stale_write_temporaries(
    const std::vector<std::filesystem::path>& list_of_paths, std::chrono::seconds minimum_age);

}  // namespace torvix
