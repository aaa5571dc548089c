/*
 * Sorts tease matches by several keys and numbers the result afresh. The caller's keys are asked
 * first and the sorter's default keys settle what they leave tied; matches tied on all keys stay
 * in input order.
 */
#include "client/util/tease_match_sorter.hpp"

#include <algorithm>

namespace torvix {

std::vector<TeaseMatch> TeaseMatchSorter::sort(std::span<const TeaseMatch> list_of_tease_matches,
                                               std::span<const OrderedSortKey> list_of_sort_keys) const {
    std::vector<OrderedSortKey> effective_keys(list_of_sort_keys.begin(), list_of_sort_keys.end());
    effective_keys.insert(effective_keys.end(), list_of_default_sort_keys_.begin(), list_of_default_sort_keys_.end());

    // Sorting positions keeps the input untouched and copies each match once.
    std::vector<std::size_t> order(list_of_tease_matches.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t left, std::size_t right) {
        // The first key that sees a difference decides, and later keys are not asked.
        for (const OrderedSortKey& key : effective_keys) {
            const SortCompareResult result = key.compare(list_of_tease_matches[left], list_of_tease_matches[right]);
            if (result != SortCompareResult::BOTH_ARE_SAME) return result == SortCompareResult::LEFT_IS_LESS;
        }
        // A full tie must answer false both ways round, since std::stable_sort requires a strict
        // ordering.
        return false;
    });

    std::vector<TeaseMatch> sorted;
    sorted.reserve(order.size());
    for (const std::size_t position : order) {
        const TeaseMatch& original = list_of_tease_matches[position];
        // The rank is taken before the element is added: size 0 gives the first match rank 1.
        // Ranks held by the input are not carried over.
        sorted.emplace_back(static_cast<int>(sorted.size()) + 1, original.tease(), original.list_of_field_matches());
    }
    return sorted;
}

// Both keys are descending: latest date first, and on the same date the higher tease ID first, so
// ID 20 comes before ID 10.
std::vector<OrderedSortKey> default_sort_keys() {
    return {OrderedSortKey(DATE_SORT_KEY, false), OrderedSortKey(TEASE_ID_SORT_KEY, false)};
}

}  // namespace torvix
