/*
 * Adds up the spans of all the field matches given; an empty list gives 0.
 */
#include "client/query/field_match.hpp"

namespace torvix {

int count_spans(const ListOfFieldMatches& list_of_field_matches) {
    int count = 0;
    for (const auto& field_match : list_of_field_matches) {
        count += static_cast<int>(field_match->list_of_indices().size());
    }
    return count;
}

}  // namespace torvix
