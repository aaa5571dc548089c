#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "common/system/native_file.hpp"

namespace torvix {

// The status of the file at the path, following links or not; nothing with the reason.
[[nodiscard]] std::optional<FileStatus> file_status(const std::filesystem::path& path, bool follow_links,
                                                    std::error_code& error);

// The id `FileStatus::owner_id` holds for the user's own files.
[[nodiscard]] std::uint32_t current_user_id();

// The permission bits a plain new file gets (0666 less the process's mask).
[[nodiscard]] std::uint32_t default_new_file_mode();

// Renames the file (or link) to a name that must be free: an existing file there is never
// replaced, and the rename fails with "File exists". Throws std::filesystem::filesystem_error.
void rename_without_replacing(const std::filesystem::path& from, const std::filesystem::path& to);

// Moves `from` into the place of `to`, replacing a file there. Windows cannot replace or
// delete a program that is running, nor a DLL it has loaded, but can rename it: such a file
// is renamed aside to "{name}.torvix-old-XXXXXX" first, to be removed on a later start
// (find_set_aside_files). Elsewhere this is the system's rename.
[[nodiscard]] bool replace_file(const std::filesystem::path& from, const std::filesystem::path& to,
                                std::error_code& error);

// Removes a file; on Windows one in use is renamed aside as replace_file does, which counts as
// removed. False with the reason otherwise; a missing file is no error (and not removed).
[[nodiscard]] bool remove_file(const std::filesystem::path& path, std::error_code& error);

// The regular files (not links) beside the given files named "{name}{infix}" and six letters or
// digits, last changed at least `minimum_age` ago. Each directory is read once; one that cannot
// be read is passed over.
[[nodiscard]] std::vector<std::filesystem::path> find_suffixed_files_beside(
    const std::vector<std::filesystem::path>& list_of_paths, std::string_view infix,
    std::chrono::seconds minimum_age = std::chrono::seconds(0));

// The name a file set aside takes is "{name}" followed by this and six letters or digits.
inline constexpr std::string_view SET_ASIDE_INFIX = ".torvix-old-";

// The files that replace_file and remove_file set aside beside the given files.
[[nodiscard]] inline std::vector<std::filesystem::path> find_set_aside_files(
    const std::vector<std::filesystem::path>& list_of_paths) {
    return find_suffixed_files_beside(list_of_paths, SET_ASIDE_INFIX);
}

// Makes a directory's entries (new names, renames) durable; where the system keeps them so by
// itself, does nothing.
[[nodiscard]] bool sync_directory(const std::filesystem::path& directory, std::error_code& error);

// Creates one directory readable, writable and searchable by the user alone; an existing one
// is an error (std::errc::file_exists).
[[nodiscard]] bool create_private_directory(const std::filesystem::path& directory, std::error_code& error);

// A new directory "{stem}XXXXXX" (six letters or digits) for the user alone; nothing with the reason.
[[nodiscard]] std::optional<std::filesystem::path> create_unique_directory(const std::filesystem::path& stem,
                                                                           std::error_code& error);

// Why the user must not replace an existing file (followed through links), though a write
// through a temporary file and a rename would succeed: its owner's write permission is off and
// the user owns it (which even the superuser honours here), the read-only attribute on Windows,
// or the system refuses writing it. Nothing when it may be written or does not exist.
[[nodiscard]] std::optional<std::string> try_find_write_refusal(const std::filesystem::path& path);

// Whether new files may be made in the directory.
[[nodiscard]] bool is_writable_directory(const std::filesystem::path& directory);

}  // namespace torvix
