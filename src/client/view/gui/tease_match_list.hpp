#pragma once

#include <memory>
#include <span>
#include <vector>

#include "client/database/tease.hpp"
#include "client/query/tease_match.hpp"
#include "client/util/tease_match_sorter.hpp"

namespace torvix {

// The current result list as the panels share it: one immutable list handed around by pointer,
// so that a new list is a new value without comparing or copying its matches.
using TeaseMatchList = std::shared_ptr<const std::vector<TeaseMatch>>;

[[nodiscard]] inline TeaseMatchList make_tease_match_list(std::vector<TeaseMatch> list_of_tease_matches = {}) {
    return std::make_shared<const std::vector<TeaseMatch>>(std::move(list_of_tease_matches));
}

// One match per tease of the catalogue, numbered from 1 in catalogue order, with no field
// matches, then sorted by the sorter with the given keys.
[[nodiscard]] TeaseMatchList all_teases_as_matches(std::span<const Tease> list_of_teases,
                                                   const ITeaseMatchSorter& sorter,
                                                   std::span<const OrderedSortKey> list_of_sort_keys);

}  // namespace torvix
