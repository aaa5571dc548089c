#include "client/view/gui/dialogs/stats_tables.hpp"

#include <gtest/gtest.h>

#include "stats_test_fixture.hpp"

namespace torvix {
namespace {

using stats_test::make_teases;
using stats_test::small_catalogue;
using stats_test::TeaseRow;

// One line per row, cells joined by " | ", numbers marked with a leading '>'.
std::vector<std::string> row_texts(const StatsTable& table) {
    std::vector<std::string> lines;
    for (const auto& row : table.rows) {
        std::string line;
        for (const StatsCell& cell : row) {
            if (!line.empty()) line += " | ";
            line += (cell.is_number ? ">" : "") + cell.text;
        }
        lines.push_back(line);
    }
    return lines;
}

struct TableCase {
    StatsTab tab;
    std::vector<std::string> headings;
    std::vector<std::string> rows;
};

TEST(StatsTablesTest, RankingsKeepCatalogueOrderOnTiesAndGeneralFiguresFollowTheirRules) {
    const std::vector<Tease> teases = small_catalogue();
    const DatabaseStats stats(teases);
    const std::vector<TableCase> cases{
        {StatsTab::GENERAL,
         {},
         {"Total Teases | >6", "Deleted Teases | >1", "Teases by Unknown Authors | >1", "Newest Tease | 2020-01-09",
          "Oldest Tease | 2020-01-01", "Total Authors | >3", "Unique Tags | >4", "TOTM winners | >3",
          "TOTM nominees | >1", "Total Content Words | >2,240"}},
        {StatsTab::TAGS,
         {"#", "Occurrences", "Tag"},
         {">1 | >3 | a", ">2 | >3 | totm", ">3 | >2 | b", ">4 | >1 | totm-nominee"}},
        {StatsTab::AUTHORS, {"#", "Teases", "Author"}, {">1 | >2 | Bob", ">2 | >1 | Ann", ">3 | >1 | Cid"}},
        // Bob has a nomination but no win.
        {StatsTab::AWARDS, {"#", "Wins", "Nominations", "Author"}, {">1 | >1 | >0 | Ann", ">2 | >1 | >0 | Cid"}},
        // The deleted tease leads; the unknown author's name stays empty.
        {StatsTab::TEASE_CONTENT,
         {"#", "Words", "Tease", "Author"},
         {">1 | >12,345 | Third | Ann", ">2 | >700 | Fourth | ", ">3 | >500 | First | Ann", ">4 | >500 | Second | Bob",
          ">5 | >500 | Sixth | Bob", ">6 | >40 | Fifth | Cid"}},
        {StatsTab::AUTHOR_CONTENT,
         {"#", "Words", "Author"},
         {">1 | >1,000 | Bob", ">2 | >500 | Ann", ">3 | >40 | Cid"}},
        {StatsTab::IMAGES,
         {"#", "Unique", "Tease", "Author"},
         {">1 | >3 | Second | Bob", ">2 | >3 | Sixth | Bob", ">3 | >2 | Fourth | ", ">4 | >2 | First | Ann",
          ">5 | >0 | Fifth | Cid"}},
        {StatsTab::AUDIO,
         {"#", "Unique", "Tease", "Author"},
         {">1 | >2 | Second | Bob", ">2 | >2 | Fifth | Cid", ">3 | >2 | Fourth | ", ">4 | >0 | First | Ann",
          ">5 | >0 | Sixth | Bob"}},
    };
    for (const TableCase& c : cases) {
        const StatsTable table = make_stats_table(stats, c.tab);
        const std::string title(stats_tab_title(c.tab));
        EXPECT_EQ(table.headings, c.headings) << title;
        EXPECT_EQ(row_texts(table), c.rows) << title;
        const bool tease_table =
            c.tab == StatsTab::TEASE_CONTENT || c.tab == StatsTab::IMAGES || c.tab == StatsTab::AUDIO;
        EXPECT_EQ(table.wrapping_column, tease_table ? std::optional<int>(2) : std::nullopt) << title;
    }
}

TEST(StatsTablesTest, EmptyCatalogueGivesZerosNoneAndHeadingsWithoutRows) {
    const DatabaseStats stats({});
    EXPECT_EQ(row_texts(make_stats_table(stats, StatsTab::GENERAL)),
              (std::vector<std::string>{"Total Teases | >0", "Deleted Teases | >0", "Teases by Unknown Authors | >0",
                                        "Newest Tease | None", "Oldest Tease | None", "Total Authors | >0",
                                        "Unique Tags | >0", "TOTM winners | >0", "TOTM nominees | >0",
                                        "Total Content Words | >0"}));
    for (const StatsTab tab : STATS_TABS) {
        if (tab == StatsTab::GENERAL) continue;
        const StatsTable table = make_stats_table(stats, tab);
        EXPECT_FALSE(table.headings.empty()) << stats_tab_title(tab);
        EXPECT_TRUE(table.rows.empty()) << stats_tab_title(tab);
    }
}

TEST(StatsTablesTest, RankedTablesStopAtOneHundredRowsButAwardsDoNot) {
    std::vector<TeaseRow> rows;
    for (int number = 1; number <= 120; ++number) {
        const std::string name = "n" + std::to_string(number);
        rows.push_back({number, name, name, 1, {name, "totm"}, number, false, number, number, number, number});
    }
    const std::vector<Tease> teases = make_teases(rows);
    const DatabaseStats stats(teases);
    for (const StatsTab tab : STATS_TABS) {
        const StatsTable table = make_stats_table(stats, tab);
        const std::size_t expected = tab == StatsTab::GENERAL ? 10 : tab == StatsTab::AWARDS ? 120 : 100;
        EXPECT_EQ(table.rows.size(), expected) << stats_tab_title(tab);
    }
    // Highest first: the last tease has the most words.
    EXPECT_EQ(make_stats_table(stats, StatsTab::TEASE_CONTENT).rows.front()[2].text, "n120");
}

}  // namespace
}  // namespace torvix
