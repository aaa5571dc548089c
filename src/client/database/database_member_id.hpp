#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace torvix {

// An author or tease id from a member name: decimal digits with an optional sign, surrounding
// white space allowed. Nothing when the text is anything else or too large.
[[nodiscard]] std::optional<std::int64_t> try_parse_member_id(std::string_view text);

}  // namespace torvix
