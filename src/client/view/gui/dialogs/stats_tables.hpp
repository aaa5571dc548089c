#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/util/database_stats.hpp"

namespace torvix {

// The statistics window's tables as texts, kept free of widgets.

enum class StatsTab { GENERAL, TAGS, AUTHORS, AWARDS, TEASE_CONTENT, AUTHOR_CONTENT, IMAGES, AUDIO };

inline constexpr std::array<StatsTab, 8> STATS_TABS{
    StatsTab::GENERAL,       StatsTab::TAGS,           StatsTab::AUTHORS, StatsTab::AWARDS,
    StatsTab::TEASE_CONTENT, StatsTab::AUTHOR_CONTENT, StatsTab::IMAGES,  StatsTab::AUDIO};

// Rows of a ranked table, at most.
inline constexpr std::size_t STATS_RANKING_LIMIT = 100;

[[nodiscard]] std::string_view stats_tab_title(StatsTab tab);

struct StatsCell {
    std::string text;
    // Numbers are right-aligned, texts left-aligned.
    bool is_number = false;
};

struct StatsTable {
    // Column headings; none for the two-column table, whose first cell of each row is its heading.
    std::vector<std::string> headings;
    std::vector<std::vector<StatsCell>> rows;
    // The column of tease titles, which wraps and takes the spare width.
    std::optional<int> wrapping_column;

    [[nodiscard]] bool has_row_headings() const { return headings.empty(); }
};

// Builds the tab's table from the statistics, which compute each figure once.
[[nodiscard]] StatsTable make_stats_table(const DatabaseStats& stats, StatsTab tab);

}  // namespace torvix
