#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace torvix {

// An id as files and command lines write it: decimal digits after at most one sign, surrounding
// ASCII white space allowed; nothing when the text is anything else or beyond 64 bits.
std::optional<std::int64_t> try_parse_id_text(std::string_view text);

// Number texts typed in queries. Surrounding white space and single underscores between digits
// are tolerated ("1_000"); a sign may lead.

// A run of decimal digits with an optional sign; nothing when malformed or beyond 64 bits.
std::optional<std::int64_t> try_parse_integer_text(std::string_view text);

// An integer, a decimal fraction (digits may be missing on one side of the point), either with
// an optional exponent, or inf, infinity or nan in any letter case; all with an optional sign.
std::optional<double> try_parse_number_text(std::string_view text);

}  // namespace torvix
