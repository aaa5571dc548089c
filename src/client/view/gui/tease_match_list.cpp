/*
 * Wraps every tease of a catalogue in a match, sorts the matches and puts them in a shared
 * immutable list.
 */
#include "client/view/gui/tease_match_list.hpp"

namespace torvix {

TeaseMatchList all_teases_as_matches(std::span<const Tease> list_of_teases, const ITeaseMatchSorter& sorter,
                                     std::span<const OrderedSortKey> list_of_sort_keys) {
    std::vector<TeaseMatch> unsorted;
    unsorted.reserve(list_of_teases.size());
    int index_of_match = 1;
    // Numbers are given before sorting, so they follow the catalogue's order.
    for (const Tease& tease : list_of_teases) unsorted.emplace_back(index_of_match++, tease);
    return make_tease_match_list(sorter.sort(unsorted, list_of_sort_keys));
}

}  // namespace torvix
