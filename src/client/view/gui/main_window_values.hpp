#pragma once

#include <optional>
#include <vector>

#include "client/util/sort_keys.hpp"
#include "client/view/gui/tease_match_list.hpp"
#include "client/view/gui/util/datum.hpp"
#include "client/view/gui/util/value_datum.hpp"

namespace torvix {

// The observable values through which the panels of the main window talk to each other. Owned
// by the main window and created before any panel.
struct MainWindowValues {
    // The current result list, in display order.
    ValueDatum<TeaseMatchList> list_of_tease_matches{make_tease_match_list()};
    // Index into the current list of the selected match.
    ValueDatum<std::optional<int>> selected_tease_index{std::nullopt};
    ValueDatum<std::vector<OrderedSortKey>> list_of_active_sort_keys{{}};

    // Options of the text-matches panel.
    ValueDatum<bool> abbreviate_text{true};
    ValueDatum<bool> show_only_matching_pages{true};
    ValueDatum<bool> show_page_refs{false};

    // Options of the summary page.
    ValueDatum<bool> browse_abbreviate_text{true};
    ValueDatum<bool> browse_only_matching_pages{true};
    ValueDatum<bool> browse_page_refs{false};

    // Fired when the user variables change.
    Datum variables_changed;
    // Launch logs show debug lines and always stay open.
    ValueDatum<bool> debug_launch{false};
};

}  // namespace torvix
