#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace torvix::mkcatalogue {

// Compresses into one xz stream of independent blocks on `threads` threads, so that readers can
// unpack it in parallel too. Throws std::runtime_error.
[[nodiscard]] std::string compress_xz(std::string_view data, std::uint32_t threads, std::uint32_t preset);

}  // namespace torvix::mkcatalogue
