#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace torvix {

// What the system says of a file without reading it.
struct FileStamp {
    std::uint64_t size = 0;
    // Nanoseconds since the epoch.
    std::int64_t modification_time_ns = 0;

    bool operator==(const FileStamp&) const = default;
};

// Tells one version of a file from any other: where it is, its stamp and a hash of every byte,
// so that a file rewritten with the same size and time still counts as changed.
struct FileIdentity {
    std::string absolute_path;
    FileStamp stamp;
    // XXH3 (64 bits) of the whole content.
    std::uint64_t content_hash = 0;

    bool operator==(const FileIdentity&) const = default;
};

// The stamp of a regular file, or nothing with the system's reason.
[[nodiscard]] std::optional<FileStamp> try_stamp_file(const std::filesystem::path& path, std::string& error);

// Stamps the file and hashes all of its bytes; nothing, with the reason, when it cannot be read
// or changes size while it is read.
[[nodiscard]] std::optional<FileIdentity> try_identify_file(const std::filesystem::path& path, std::string& error);

}  // namespace torvix
