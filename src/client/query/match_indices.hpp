#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "client/database/tease.hpp"
#include "client/database/tease_property.hpp"
#include "client/query/field_match.hpp"

namespace torvix {

// The spans of every item match of exactly this property, in field-match order.
[[nodiscard]] std::vector<Indices> get_list_of_metadata_indices(TeaseProperty tease_property,
                                                                const ListOfFieldMatches& list_of_field_matches);

// The spans of every list match of this property at this element position, for one tag.
[[nodiscard]] std::vector<Indices> get_list_of_indexed_metadata_indices(
    TeaseProperty tease_property, int index_of_block, const ListOfFieldMatches& list_of_field_matches);

// The spans of every page match of this very page object (equal texts are different pages).
[[nodiscard]] std::vector<Indices> get_matching_indices_for_page(const TeasePage& page,
                                                                 const ListOfFieldMatches& list_of_field_matches);

// Receives one slice of text with whether it is the first slice reported and the last slice.
using MatchSliceCallback = std::function<void(std::string_view text, bool is_first_item, bool is_last_item)>;

// Reports the text as alternating normal and matched slices, in text order. Spans are sorted and
// the longest of each start kept; overlapping and touching spans become one matched run; a
// whole-match marker highlights the whole text. Empty slices are not reported but still take
// their turn. Offsets count code points and are clipped to the text.
void iterate_match_indices(std::string_view text, const std::vector<Indices>& list_of_indices,
                           const MatchSliceCallback& normal_text_callback,
                           const MatchSliceCallback& matched_text_callback);

}  // namespace torvix
