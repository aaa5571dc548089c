#pragma once

#include <cstdint>
#include <vector>

#include "client/query/tease_match.hpp"

namespace torvix {

// The outcome of one run of a postfix chain over a catalogue.
struct PostfixQueryResult {
    // Sum of the match counts of the listed teases.
    std::int64_t total_match_count = 0;
    // The limit that was passed in.
    std::int64_t max_match_count = 0;
    // True when the run stopped at the limit.
    bool was_max_match_count_reached = false;
    std::int64_t total_tease_count = 0;
    // All teases, or, when stopped, the position of the tease that would have exceeded the limit
    // (or, when cancelled, of the first tease not taken up).
    std::int64_t queried_tease_count = 0;
    // True when the run was cancelled: the list is then incomplete and is best thrown away.
    bool was_cancelled = false;
    // In catalogue order.
    std::vector<TeaseMatch> list_of_tease_matches;
};

}  // namespace torvix
