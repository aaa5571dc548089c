/*
 * Turns the database statistics into plain tables of text cells, without touching a widget.
 * make_stats_table() picks a builder by tab: one for the general figures, one for awards, and two
 * shared ones that rank named counts and teases. The builders format numbers and dates through the
 * small cell helpers, which also record whether a cell is a number. In the ranked tables the first
 * column is a running rank.
 */
#include "client/view/gui/dialogs/stats_tables.hpp"

#include <algorithm>

#include "common/util/iso_date.hpp"
#include "common/util/number_text.hpp"

namespace torvix {

namespace {

// Formats 1234567 as "1,234,567"; the true marks the cell as a number, which the dialog aligns to
// the right.
StatsCell number_cell(std::int64_t number) {
    return {with_thousands_commas(number), true};
}

StatsCell text_cell(std::string text) {
    return {std::move(text), false};
}

// A missing date becomes the word "None". Dates count as text, so they are aligned to the left.
StatsCell date_cell(const std::optional<std::chrono::year_month_day>& date) {
    return text_cell(date ? format_iso_date(*date) : "None");
}

// Sets no headings: each row is a label and its figure. The author and tag totals are the sizes of
// the maps, so they count distinct entries, not occurrences.
StatsTable general_table(const DatabaseStats& stats) {
    StatsTable table;
    const auto add = [&](const char* heading, StatsCell value) {
        table.rows.push_back({text_cell(heading), std::move(value)});
    };
    add("Total Teases", number_cell(static_cast<std::int64_t>(stats.number_of_teases())));
    add("Deleted Teases", number_cell(stats.count_of_deleted_teases()));
    add("Teases by Unknown Authors", number_cell(stats.count_of_missing_authors()));
    add("Newest Tease", date_cell(stats.newest_tease_date()));
    add("Oldest Tease", date_cell(stats.oldest_tease_date()));
    add("Total Authors", number_cell(static_cast<std::int64_t>(stats.map_of_author_to_tease_count().size())));
    add("Unique Tags", number_cell(static_cast<std::int64_t>(stats.map_of_tag_to_occurrence_count().size())));
    add("TOTM winners", number_cell(stats.count_of_totm_winners()));
    add("TOTM nominees", number_cell(stats.count_of_totm_nominees()));
    add("Total Content Words", number_cell(stats.total_count_of_words()));
    return table;
}

// Keeps the order top_counts() gives and numbers the rows from 1. Equal counts still get different
// ranks, since the rank goes up with every row. The names are moved out of the result, which is
// not used again.
StatsTable count_table(const OrderedTally<std::int64_t>& tally, const char* count_heading, const char* name_heading) {
    StatsTable table{.headings = {"#", count_heading, name_heading}, .rows = {}, .wrapping_column = std::nullopt};
    std::int64_t rank = 0;
    for (auto& [name, count] : top_counts(tally, STATS_RANKING_LIMIT)) {
        table.rows.push_back({number_cell(++rank), number_cell(count), text_cell(std::move(name))});
    }
    return table;
}

// Unlike the other rankings this one applies no STATS_RANKING_LIMIT: each winner that
// award_winners() returns gets a row.
StatsTable awards_table(const DatabaseStats& stats) {
    StatsTable table{.headings = {"#", "Wins", "Nominations", "Author"}, .rows = {}, .wrapping_column = std::nullopt};
    std::int64_t rank = 0;
    for (TotmStats& winner : award_winners(stats.map_of_author_to_totm_stats())) {
        table.rows.push_back({number_cell(++rank), number_cell(winner.wins), number_cell(winner.nominations),
                              text_cell(std::move(winner.author_name))});
    }
    return table;
}

// Does not sort: the teases must arrive in ranking order, and the pointers must not be null. The
// limit is tested before the rank goes up, so with a limit of 3 the rows 1 to 3 are added and the
// fourth tease ends the loop. Wrapping column 2, counted from zero, is the tease title.
template <typename Count>
StatsTable tease_table(const char* count_heading, const std::vector<const Tease*>& teases, Count count) {
    StatsTable table{.headings = {"#", count_heading, "Tease", "Author"}, .rows = {}, .wrapping_column = 2};
    std::int64_t rank = 0;
    for (const Tease* tease : teases) {
        if (rank == static_cast<std::int64_t>(STATS_RANKING_LIMIT)) break;
        table.rows.push_back({number_cell(++rank), number_cell(count(*tease)), text_cell(tease->title()),
                              text_cell(tease->author().name())});
    }
    return table;
}

}  // namespace

// The views point to string literals, so they stay valid for the whole run.
std::string_view stats_tab_title(StatsTab tab) {
    switch (tab) {
        case StatsTab::GENERAL:
            return "General";
        case StatsTab::TAGS:
            return "Tags";
        case StatsTab::AUTHORS:
            return "Authors";
        case StatsTab::AWARDS:
            return "Awards";
        case StatsTab::TEASE_CONTENT:
            return "Tease Content";
        case StatsTab::AUTHOR_CONTENT:
            return "Author Content";
        case StatsTab::IMAGES:
            return "Images";
        case StatsTab::AUDIO:
            return "Audio";
    }
    // Reached only by a value that is none of the cases above; the title is then empty.
    return {};
}

StatsTable make_stats_table(const DatabaseStats& stats, StatsTab tab) {
    switch (tab) {
        case StatsTab::GENERAL:
            return general_table(stats);
        case StatsTab::TAGS:
            return count_table(stats.map_of_tag_to_occurrence_count(), "Occurrences", "Tag");
        case StatsTab::AUTHORS:
            return count_table(stats.map_of_author_to_tease_count(), "Teases", "Author");
        case StatsTab::AWARDS:
            return awards_table(stats);
        case StatsTab::TEASE_CONTENT:
            // The word ranking is worked out on each call, while the image and audio rankings
            // below use lists that the statistics supply and let tease_table() cut them to the
            // limit.
            return tease_table("Words", teases_by_decreasing_word_count(stats.list_of_teases(), STATS_RANKING_LIMIT),
                               [](const Tease& tease) { return tease.word_count(); });
        case StatsTab::AUTHOR_CONTENT:
            return count_table(stats.map_of_author_to_word_count(), "Words", "Author");
        case StatsTab::IMAGES:
            return tease_table("Unique", stats.list_of_teases_by_decreasing_image_count(),
                               [](const Tease& tease) { return tease.count_of_unique_images(); });
        case StatsTab::AUDIO:
            return tease_table("Unique", stats.list_of_teases_by_decreasing_audio_count(),
                               [](const Tease& tease) { return tease.count_of_unique_audio(); });
    }
    return {};
}

}  // namespace torvix
