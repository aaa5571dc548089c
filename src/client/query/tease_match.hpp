#pragma once

#include <optional>
#include <utility>

#include "client/database/tease.hpp"
#include "client/query/field_match.hpp"

namespace torvix {

// One matching tease of a query run, with where it matched. The tease is shared with the
// catalogue, which outlives every match.
class TeaseMatch {
public:
    TeaseMatch(std::optional<int> index_of_match, const Tease& tease, ListOfFieldMatches list_of_field_matches = {})
        : index_of_match_(index_of_match), tease_(&tease), list_of_field_matches_(std::move(list_of_field_matches)) {}

    // From 1 in catalogue order, renumbered in display order by the sorter; absent for lists that
    // are not query results.
    [[nodiscard]] const std::optional<int>& index_of_match() const { return index_of_match_; }
    void set_index_of_match(std::optional<int> index_of_match) { index_of_match_ = index_of_match; }

    [[nodiscard]] const Tease& tease() const { return *tease_; }
    [[nodiscard]] const ListOfFieldMatches& list_of_field_matches() const { return list_of_field_matches_; }

    // The total number of spans over all field matches.
    [[nodiscard]] int get_match_count() const { return count_spans(list_of_field_matches_); }

private:
    std::optional<int> index_of_match_;
    const Tease* tease_;
    ListOfFieldMatches list_of_field_matches_;
};

}  // namespace torvix
