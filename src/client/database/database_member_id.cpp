/*
 * Passes the text unchanged to try_parse_id_text and returns its result.
 */
#include "client/database/database_member_id.hpp"

#include "common/types/number_parsing.hpp"

namespace torvix {

std::optional<std::int64_t> try_parse_member_id(std::string_view text) { return try_parse_id_text(text); }

}  // namespace torvix
