#pragma once

#include <string_view>
#include <vector>

#include "client/query/indices.hpp"
#include "common/types/compiled_regex.hpp"

namespace torvix {

// Appends the code-point spans of every non-overlapping match of the compiled pattern in the
// subject, left to right, as a find-all iteration reports them: after an empty match the next
// attempt must not be empty at the same place, and failing that moves on by one character, so an
// empty match is recorded as an empty span and the search always ends. Returns whether anything
// matched. Bytes that are not valid UTF-8 are never part of a match (a pattern compiled without
// allowing them matches nothing in such a subject). The match data belongs to the calling thread.
// Throws RegexMatchError when the subject cannot be searched to the end within the limits.
bool find_all_regex_matches(const CompiledRegex& regex, std::string_view subject, RegexMatchData& match_data,
                            std::vector<Indices>& list_of_indices);

// Whether find_all_regex_matches would find anything, from its first attempt alone.
[[nodiscard]] bool has_regex_match(const CompiledRegex& regex, std::string_view subject, RegexMatchData& match_data);

}  // namespace torvix
