#pragma once

#include <string_view>
#include <vector>

#include "client/query/indices.hpp"

#ifndef PCRE2_CODE_UNIT_WIDTH
#define PCRE2_CODE_UNIT_WIDTH 8
#endif
#include <pcre2.h>

namespace torvix {

// Appends the code-point spans of every non-overlapping match of the compiled pattern in the
// subject, left to right, as a find-all iteration reports them: after an empty match the next
// attempt must not be empty at the same place, and failing that moves on by one character, so an
// empty match is recorded as an empty span and the search always ends. Returns whether anything
// matched. Bytes that are not valid UTF-8 are never part of a match (a pattern compiled without
// allowing them matches nothing in such a subject). The match data belongs to the calling thread.
bool find_all_regex_matches(const pcre2_code_8* code, std::string_view subject, pcre2_match_data_8* match_data,
                            std::vector<Indices>& list_of_indices);

}  // namespace torvix
