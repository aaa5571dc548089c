#pragma once

#include <string>
#include <string_view>

namespace torvix::fuzz {

// The bytes packed as a single-block xz stream (the form the data files are written in).
[[nodiscard]] std::string xz_packed(std::string_view bytes);

}  // namespace torvix::fuzz
