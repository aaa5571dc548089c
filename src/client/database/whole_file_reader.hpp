#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "client/database/padded_buffer.hpp"

namespace torvix {

// The whole file in one read of its known size (data files are hundreds of MB, so the bytes are
// not copied through a stream), into a buffer that large files fill with few page faults.
// Nothing, with the system's reason in `error`, when unreadable.
[[nodiscard]] std::optional<PaddedBuffer> try_read_whole_file(const std::filesystem::path& path, std::string& error);

}  // namespace torvix
