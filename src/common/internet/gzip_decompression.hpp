#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace torvix {

// Decompresses gzip data (one or more members, as concatenated files are). On failure returns
// nothing and sets `error` to the decompressor's reason; output that would pass `max_size`
// bytes is a failure as soon as it appears, so memory stays near the limit whatever comes in.
std::optional<std::string> try_decompress_gzip(std::string_view compressed, std::uint64_t max_size,
                                               std::string& error);

// The most bytes a gzip stream of at most `max_size` decompressed bytes can take: incompressible
// data grows a little under compression, and the header may carry a name.
std::uint64_t gzip_size_bound(std::uint64_t max_size);

}  // namespace torvix
