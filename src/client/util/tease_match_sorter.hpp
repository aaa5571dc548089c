#pragma once

#include <span>
#include <vector>

#include "client/query/tease_match.hpp"
#include "client/util/sort_keys.hpp"

namespace torvix {

class ITeaseMatchSorter {
public:
    virtual ~ITeaseMatchSorter() = default;
    // A new list of new matches in the order of the keys, numbered from 1.
    [[nodiscard]] virtual std::vector<TeaseMatch> sort(std::span<const TeaseMatch> list_of_tease_matches,
                                                       std::span<const OrderedSortKey> list_of_sort_keys) const = 0;
};

// A stable sort by the caller's keys followed by fixed default keys.
class TeaseMatchSorter final : public ITeaseMatchSorter {
public:
    explicit TeaseMatchSorter(std::vector<OrderedSortKey> list_of_default_sort_keys)
        : list_of_default_sort_keys_(std::move(list_of_default_sort_keys)) {}

    [[nodiscard]] std::vector<TeaseMatch> sort(std::span<const TeaseMatch> list_of_tease_matches,
                                               std::span<const OrderedSortKey> list_of_sort_keys) const override;

private:
    std::vector<OrderedSortKey> list_of_default_sort_keys_;
};

// The main window's defaults: newest first, then highest id first.
[[nodiscard]] std::vector<OrderedSortKey> default_sort_keys();

}  // namespace torvix
