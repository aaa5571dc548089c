#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace torvix {

// Decompresses gzip data (one or more members, as concatenated files are). On failure returns
// nothing and sets `error` to the decompressor's reason.
std::optional<std::string> try_decompress_gzip(std::string_view compressed, std::string& error);

}  // namespace torvix
