#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "common/system/native_file.hpp"

namespace torvix {

// A new file with a name of its own in a folder others may share, created exclusively (never
// through a link planted at its name) and written only through the handle that created it.
// Unless kept, the file is removed when the object goes, so a failed write leaves nothing.
class TemporaryFile {
public:
    // A new file "{prefix}XXXXXX{suffix}" in `directory`, readable by the user alone, or nothing
    // with the system's reason in `reason`.
    [[nodiscard]] static std::optional<TemporaryFile> try_create(const std::filesystem::path& directory,
                                                                 std::string_view prefix, std::string_view suffix,
                                                                 std::string& reason);

    TemporaryFile(TemporaryFile&& other) noexcept;
    TemporaryFile& operator=(TemporaryFile&& other) noexcept;
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile();

    [[nodiscard]] const std::filesystem::path& path() const { return path_; }

    // Appends all of `bytes`; false with the system's reason when the file would not take them.
    [[nodiscard]] bool try_write(std::string_view bytes, std::string& reason);
    // Flushes and closes the file and keeps it; false with the reason when that failed, and the
    // file is then removed.
    [[nodiscard]] bool try_close_and_keep(std::string& reason);

private:
    TemporaryFile(NativeFile file, std::filesystem::path path) : file_(std::move(file)), path_(std::move(path)) {}
    void discard() noexcept;

    NativeFile file_;
    std::filesystem::path path_;
    bool is_kept_ = false;
};

}  // namespace torvix
