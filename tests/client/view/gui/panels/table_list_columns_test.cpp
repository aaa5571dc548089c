#include "client/view/gui/panels/table_list_columns.hpp"

#include <gtest/gtest.h>

#include "client/query/field_match.hpp"
#include "client/view/gui/panels/table_column_layout.hpp"
#include "client/view/gui/panels/table_list_geometry.hpp"
#include "client/view/gui/util/visible_text.hpp"
#include "table_list_test_support.hpp"

namespace torvix {
namespace {

using table_list_test::numbered_tease;

// An unknown name is recorded as a failure and falls back to column 0, because ASSERT macros
// cannot be used in a function that returns a value. The test then carries on with a valid
// reference, and the name in the message tells which lookup went wrong. The reference points into
// the list behind table_list_columns(), so that list has to outlive the call.
const TableColumn& column_named(std::string_view name) {
    const std::optional<int> column = find_table_column(name);
    EXPECT_TRUE(column.has_value()) << name;
    return table_list_columns().at(column.value_or(0));
}

// The order matters as much as the contents: cases and columns are compared position by position,
// so moving a column means moving its row here. Columns with a heading icon have an empty heading
// text.
TEST(TableListColumnsTest, ColumnsInDisplayOrderWithTheirHeadingsAndDefaults) {
    struct Case {
        std::string_view name;
        std::string_view heading;
        TableIcon heading_icon;
        TextAlign align;
        bool shown_by_default;
    };
    const Case cases[] = {
        {"Index", "Idx", TableIcon::NONE, TextAlign::RIGHT, true},
        {"Hits", "Hits", TableIcon::NONE, TextAlign::RIGHT, true},
        {"TeaseId", "TID", TableIcon::NONE, TextAlign::RIGHT, false},
        {"Date", "Date", TableIcon::NONE, TextAlign::CENTER, true},
        {"Rating", "Rating", TableIcon::NONE, TextAlign::CENTER, true},
        {"Type", "Type", TableIcon::NONE, TextAlign::CENTER, true},
        {"TOTM", "", TableIcon::TOTM_HEADING, TextAlign::CENTER, true},
        {"Tease Status", "", TableIcon::STATUS_HEADING, TextAlign::CENTER, true},
        {"Title", "Title", TableIcon::NONE, TextAlign::LEFT, true},
        {"Author Status", "", TableIcon::STATUS_HEADING, TextAlign::CENTER, true},
        {"Author", "Author", TableIcon::NONE, TextAlign::LEFT, true},
        {"AuthorId", "AID", TableIcon::NONE, TextAlign::RIGHT, false},
        {"Words", "Words", TableIcon::NONE, TextAlign::RIGHT, true},
        {"Images", "Img", TableIcon::NONE, TextAlign::RIGHT, true},
        {"Unique Images", "UImg", TableIcon::NONE, TextAlign::RIGHT, true},
        {"Audio", "Aud", TableIcon::NONE, TextAlign::RIGHT, true},
        {"Unique Audio", "UAud", TableIcon::NONE, TextAlign::RIGHT, true},
    };
    const auto& columns = table_list_columns();
    // Fatal, because the loop below runs to columns.size() and would read past the end of cases if
    // a column were added without a row here.
    ASSERT_EQ(std::size(cases), columns.size());
    for (std::size_t index = 0; index < columns.size(); ++index) {
        SCOPED_TRACE(cases[index].name);
        EXPECT_EQ(columns[index].name, cases[index].name);
        EXPECT_EQ(columns[index].heading, cases[index].heading);
        EXPECT_EQ(columns[index].heading_icon, cases[index].heading_icon);
        EXPECT_EQ(columns[index].align, cases[index].align);
        EXPECT_EQ(columns[index].shown_by_default, cases[index].shown_by_default);
    }
}

// Index has no row in this table because it has no sort key; it has its own test below. Title and
// Author start ascending, the other columns descending.
TEST(TableListColumnsTest, HeadingClicksSortByTheColumnsKeyInTheirDirections) {
    struct Case {
        std::string_view name;
        const ISortKey* key;
        // The direction when the column was not the sorted one before. A click on the column that
        // is already sorted reverses the direction instead.
        bool first_click_ascending;
    };
    const Case cases[] = {
        {"Hits", &MATCH_COUNT_SORT_KEY, false},
        {"TeaseId", &TEASE_ID_SORT_KEY, false},
        {"Date", &DATE_SORT_KEY, false},
        {"Rating", &RATING_SORT_KEY, false},
        {"Type", &TYPE_SORT_KEY, false},
        {"TOTM", &TOTM_SORT_KEY, false},
        {"Tease Status", &TEASE_STATUS_SORT_KEY, false},
        {"Title", &TITLE_SORT_KEY, true},
        {"Author Status", &AUTHOR_STATUS_SORT_KEY, false},
        {"Author", &AUTHOR_NAME_SORT_KEY, true},
        {"AuthorId", &AUTHOR_ID_SORT_KEY, false},
        {"Words", &WORDS_SORT_KEY, false},
        {"Images", &IMAGES_SORT_KEY, false},
        {"Unique Images", &UNIQUE_IMAGES_SORT_KEY, false},
        {"Audio", &AUDIO_SORT_KEY, false},
        {"Unique Audio", &UNIQUE_AUDIO_SORT_KEY, false},
    };
    // Sorted by some other column first, so the first click uses the column's own direction.
    const std::vector<OrderedSortKey> by_other{OrderedSortKey(DATE_SORT_KEY, true)};
    // Stands in for by_other in the Date row. Starting from Date ascending, a click on Date would
    // be a reversal, which also gives descending, so the test would pass without ever using the
    // column's own first direction.
    const std::vector<OrderedSortKey> by_title{OrderedSortKey(TITLE_SORT_KEY, false)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TableColumn& column = column_named(c.name);
        const std::vector<OrderedSortKey>& before = c.key == &DATE_SORT_KEY ? by_title : by_other;
        const auto first = sort_keys_after_heading_click(column, before);
        // Fatal, because the optional is dereferenced on the next line and again as the input of
        // the second click.
        ASSERT_TRUE(first.has_value());
        // The result holds one key: the clicked column replaces the earlier order and is not put
        // in front of it.
        EXPECT_EQ(*first, (std::vector{OrderedSortKey(*c.key, c.first_click_ascending)}));
        EXPECT_EQ(sorted_ascending(column, *first), c.first_click_ascending);
        // The second click starts from the first one's result, so the same column is now the
        // active key. Hits, for example, goes from descending to ascending.
        const auto second = sort_keys_after_heading_click(column, *first);
        ASSERT_TRUE(second.has_value());
        EXPECT_EQ(*second, (std::vector{OrderedSortKey(*c.key, !c.first_click_ascending)}));
        // Without any active key the first click's direction applies too.
        EXPECT_EQ(sort_keys_after_heading_click(column, {}), first);
    }
}

// Both functions answer with an empty optional. For sorted_ascending that differs from false,
// which would mean sorted in descending order, so has_value() is checked and not the value.
TEST(TableListColumnsTest, TheIndexColumnDoesNotSort) {
    const std::vector<OrderedSortKey> keys{OrderedSortKey(TITLE_SORT_KEY, true)};
    EXPECT_FALSE(sort_keys_after_heading_click(column_named("Index"), keys).has_value());
    EXPECT_FALSE(sorted_ascending(column_named("Index"), keys).has_value());
}

// One match fills all 17 columns. Its counts are chosen to show the grouping of thousands: 1234567
// becomes "1,234,567" and 1234 becomes "1,234", while 12 stays as it is. The id 1007, the date
// 2020-01-08 and the title "Tease-007" come from numbered_tease(7).
TEST(TableListColumnsTest, CellsShowTextsCountsAndIcons) {
    TeaseFields fields = numbered_tease(7);
    fields.tease_type = TeaseType::NYX;
    fields.rating = 3.0;
    fields.word_count = 1234567;
    fields.count_of_images = 1234;
    fields.count_of_unique_images = 12;
    fields.count_of_audio = 5;
    fields.count_of_unique_audio = 4;
    fields.list_of_tags = {"totm-nominee"};
    // The deleted tease and the author flagged as gone are set independently, because two separate
    // status columns read them.
    fields.is_deleted = true;
    fields.author = std::make_shared<const Author>(99, "Gone Person", true);
    const Tease tease(std::move(fields));
    // The match number 41 differs from the row 0 passed below, so the Index cell shows that a
    // number in the match wins over the row's position. The title matches come as two separate
    // entries with the author's between them: the Title cell has to gather both spans, the Author
    // cell takes its one span, and Hits counts all three.
    const TeaseMatch match(41, tease,
                           {std::make_shared<FieldItemMatch>(TeaseProperty::TITLE, std::vector<Indices>{{0, 5}}),
                            std::make_shared<FieldItemMatch>(TeaseProperty::AUTHOR_NAME, std::vector<Indices>{{1, 2}}),
                            std::make_shared<FieldItemMatch>(TeaseProperty::TITLE, std::vector<Indices>{{6, 7}})});
    struct Case {
        std::string_view column;
        std::string text;
        std::vector<Indices> indices;
        TableIcon icon;
    };
    const std::vector<Case> cases = {
        {"Index", "41", {}, TableIcon::NONE},
        {"Hits", "3", {}, TableIcon::NONE},
        {"TeaseId", "1007", {}, TableIcon::NONE},
        {"Date", "2020-01-08", {}, TableIcon::NONE},
        {"Rating", "3.0", {}, TableIcon::NONE},
        {"Type", "", {}, TableIcon::FLASH},
        {"TOTM", "", {}, TableIcon::TOTM_NOMINEE},
        {"Tease Status", "", {}, TableIcon::DELETED_TEASE},
        {"Title", "Tease-007", {{0, 5}, {6, 7}}, TableIcon::NONE},
        {"Author Status", "", {}, TableIcon::GONE_AUTHOR},
        {"Author", "Gone Person", {{1, 2}}, TableIcon::NONE},
        {"AuthorId", "99", {}, TableIcon::NONE},
        {"Words", "1,234,567", {}, TableIcon::NONE},
        {"Images", "1,234", {}, TableIcon::NONE},
        {"Unique Images", "12", {}, TableIcon::NONE},
        {"Audio", "5", {}, TableIcon::NONE},
        {"Unique Audio", "4", {}, TableIcon::NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        const TableCell cell = make_table_cell(column_named(c.column), match, 0);
        EXPECT_EQ(cell.text, c.text);
        EXPECT_EQ(cell.list_of_indices, c.indices);
        EXPECT_EQ(cell.icon, c.icon);
        // A gone author who still has a name is not an unknown one; the flag depends on the
        // missing name, as the test for authors without a name shows.
        EXPECT_FALSE(cell.is_unknown_author);
    }
}

// The month's icon comes from the tags: "totm" gives the winner, "totm-nominee" the nominee, and
// an unrelated tag or no tag gives nothing. A NYX tease gets the FLASH icon.
TEST(TableListColumnsTest, IconsFollowTypeStatusAndTeaseOfTheMonth) {
    struct Case {
        TeaseType type;
        std::vector<std::string> tags;
        TableIcon type_icon;
        TableIcon totm_icon;
    };
    const Case cases[] = {
        {TeaseType::EOS, {"totm"}, TableIcon::EOS, TableIcon::TOTM_WINNER},
        {TeaseType::NYX, {}, TableIcon::FLASH, TableIcon::NONE},
        {TeaseType::REGULAR, {"other"}, TableIcon::REGULAR, TableIcon::NONE},
        {TeaseType::AUDIO, {"totm-nominee"}, TableIcon::AUDIO, TableIcon::TOTM_NOMINEE},
    };
    for (const Case& c : cases) {
        TeaseFields fields = numbered_tease(1);
        fields.tease_type = c.type;
        fields.list_of_tags = c.tags;
        const Tease tease(std::move(fields));
        const TeaseMatch match(1, tease);
        EXPECT_EQ(make_table_cell(column_named("Type"), match, 0).icon, c.type_icon);
        EXPECT_EQ(make_table_cell(column_named("TOTM"), match, 0).icon, c.totm_icon);
        // The tease from numbered_tease is neither deleted nor without a proper author, so both
        // status cells stay empty whatever the type and tags are.
        EXPECT_EQ(make_table_cell(column_named("Tease Status"), match, 0).icon, TableIcon::NONE);
        EXPECT_EQ(make_table_cell(column_named("Author Status"), match, 0).icon, TableIcon::NONE);
    }
}

// The empty name alone makes the author unknown: the third constructor argument is false here,
// where the gone author above has true.
TEST(TableListColumnsTest, AnAuthorWithoutNameShowsUnknownAndTheUnknownIcon) {
    TeaseFields fields = numbered_tease(2);
    fields.author = std::make_shared<const Author>(77, "", false);
    const Tease tease(std::move(fields));
    // A match may come without a number. Row 4 is passed below, so the Index cell has to show 4 +
    // 1 = 5.
    const TeaseMatch match(std::nullopt, tease);
    const TableCell author = make_table_cell(column_named("Author"), match, 4);
    EXPECT_EQ(author.text, "unknown");
    EXPECT_TRUE(author.is_unknown_author);
    EXPECT_EQ(make_table_cell(column_named("Author Status"), match, 4).icon, TableIcon::UNKNOWN_AUTHOR);
    // Without a match index the row's position from 1 stands in.
    EXPECT_EQ(make_table_cell(column_named("Index"), match, 4).text, "5");
}

TEST(TableListColumnsTest, TextsLongerThanTheWidestCellAreCutWithTheirSpans) {
    // The number of characters a cell keeps at most. It is worked out from the same constants as
    // the code under test, so the expectations follow when the limit changes.
    const std::size_t kept = TableListGeometry::MAX_CELL_WIDTH + VISIBLE_TEXT_SLACK;
    TeaseFields fields = numbered_tease(3);
    // A title of 1,048,576 characters, far over the limit, so that the span starting at 900000
    // lies inside the title but well behind the cut.
    fields.title = std::string(1 << 20, 't');
    // One character too many is the smallest case that must be cut, which catches an off-by-one
    // error at the limit.
    fields.author = std::make_shared<const Author>(77, std::string(kept + 1, 'a'), false);
    const Tease tease(std::move(fields));
    ListOfFieldMatches field_matches;
    // Spans at the start, across the cut and far past it.
    field_matches.push_back(std::make_shared<FieldItemMatch>(
        TeaseProperty::TITLE, std::vector<Indices>{{0, 3}, {static_cast<int>(kept) - 2, 500000}, {900000, 900004}}));
    // whole_match() marks the entire text without naming an end, so it has to come through the cut
    // unchanged.
    field_matches.push_back(
        std::make_shared<FieldItemMatch>(TeaseProperty::AUTHOR_NAME, std::vector<Indices>{Indices::whole_match()}));
    const TeaseMatch match(1, tease, std::move(field_matches));
    struct Case {
        std::string_view column;
        std::vector<Indices> spans;
    };
    // A span that starts before the cut is kept with its original end, even though 500000 lies
    // beyond the kept text. The span from 900000 starts after the cut and is dropped. Code that
    // draws a cell therefore has to expect ends past cell.text.size().
    const Case cases[] = {
        {"Title", {{0, 3}, {static_cast<int>(kept) - 2, 500000}}},
        {"Author", {Indices::whole_match()}},
    };
    for (const Case& c : cases) {
        const TableCell cell = make_table_cell(column_named(c.column), match, 0);
        EXPECT_EQ(cell.text.size(), kept) << c.column;
        EXPECT_TRUE(cell.is_cut) << c.column;
        EXPECT_EQ(cell.list_of_indices, c.spans) << c.column;
    }
    // A title that fits stays whole.
    const Tease short_tease(numbered_tease(4));
    const TableCell short_title = make_table_cell(column_named("Title"), TeaseMatch(1, short_tease), 0);
    EXPECT_EQ(short_title.text, "Tease-004");
    EXPECT_FALSE(short_title.is_cut);
}

// An unknown name throws std::bad_optional_access, which ends the test; column_named goes on with
// column 0 instead. Layout calls take the index, so a silent fallback would change the wrong
// column.
int index_of(std::string_view name) {
    return find_table_column(name).value();
}

// Visibility has two sources, the column's default and the user's choice, and has_user_choice
// tells them apart. Title is visible both before and after take_default_choices(), but only
// afterwards does that count as chosen.
TEST(TableColumnLayoutTest, VisibilityFollowsDefaultsUntilChosenAndResetRestoresThem) {
    TableColumnLayout layout;
    EXPECT_TRUE(layout.is_visible(index_of("Title")));
    EXPECT_FALSE(layout.is_visible(index_of("TeaseId")));
    EXPECT_FALSE(layout.has_user_choice(index_of("Title")));

    layout.take_default_choices();
    EXPECT_TRUE(layout.has_user_choice(index_of("Title")));
    for (int column = 0; column < TABLE_COLUMN_COUNT; ++column) layout.set_visible(column, false);
    layout.set_visible(index_of("AuthorId"), true);
    // AuthorId is hidden by default and every other column has just been hidden, so this answer
    // can come only from the choices made above.
    EXPECT_EQ(layout.first_visible_column(), index_of("AuthorId"));

    layout.reset_to_default();
    for (int column = 0; column < TABLE_COLUMN_COUNT; ++column) {
        EXPECT_EQ(layout.is_visible(column), table_list_columns()[column].shown_by_default) << column;
    }
}

// Widths change in two steps: record_content_width notes how wide the content is, and fit()
// applies it. A caller that records without fitting keeps the old width.
TEST(TableColumnLayoutTest, WidthsGrowToTheWidestContentAndHidingClearsThem) {
    TableColumnLayout layout;
    const int hits = index_of("Hits");
    layout.set_heading_width(hits, 40);
    EXPECT_EQ(layout.width(hits), 40);
    layout.record_content_width(hits, 30);
    // Content of 30 fits into the heading's 40, so there is nothing to do. The 55 below exceeds it
    // and asks for a fit, which sets the width to the larger of the two.
    EXPECT_FALSE(layout.needs_fit());
    layout.record_content_width(hits, 55);
    ASSERT_TRUE(layout.needs_fit());
    layout.fit();
    EXPECT_EQ(layout.width(hits), 55);
    EXPECT_FALSE(layout.needs_fit());

    layout.set_visible(hits, false);
    EXPECT_EQ(layout.width(hits), 0);
    EXPECT_EQ(layout.widest_content(hits), 0);
    // A shown column's span is its width plus the line after it. A hidden one takes no room for
    // the line either, so this is 0 and not 2.
    EXPECT_EQ(layout.span(hits), 0);

    layout.set_visible(hits, true);
    layout.set_heading_width(hits, 40);
    layout.clear_widths();
    EXPECT_EQ(layout.width(hits), 0);
}

TEST(TableColumnLayoutTest, ColumnsOwnTheirWidthAndTheLineAfterIt) {
    TableColumnLayout layout;
    // The two columns hidden by default get a heading width as well, which must not count: 17
    // columns less TeaseId and AuthorId leave the 15 used below.
    for (int column = 0; column < TABLE_COLUMN_COUNT; ++column) layout.set_heading_width(column, 10);
    // Index, Hits, Date, ... : 15 shown columns of 10 with 14 lines between them.
    EXPECT_EQ(layout.content_width(), 15 * 10 + 14 * 2);
    struct Case {
        int x;
        std::optional<int> column;
    };
    // A column of 10 plus its line of 2 covers 12 pixels, so Index has 0 to 11 and Hits 12 to 23.
    // Date follows at 24 because the hidden TeaseId between them takes nothing. The last column
    // also answers for the line after it, up to 14 * 12 + 11 = 179, although content_width() stops
    // at 178.
    const Case cases[] = {
        {-1, std::nullopt},
        {0, index_of("Index")},
        {11, index_of("Index")},
        {12, index_of("Hits")},
        {23, index_of("Hits")},
        {24, index_of("Date")},
        {14 * 12 + 11, index_of("Unique Audio")},
        {15 * 12, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(layout.column_at(c.x), c.column) << c.x;
}

// Ten rows of 21 make 210, less the 2 pixel line after the last row, which gives 208. With no rows
// the height must be 0 and not -2.
TEST(TableListGeometryTest, RowsAndHeadingsAreATextLinePlusPaddingAndLine) {
    const TableListGeometry geometry(17);
    EXPECT_EQ(geometry.row_height(), 21);
    EXPECT_EQ(geometry.heading_height(), 23);
    EXPECT_EQ(geometry.content_height(10), 208);
    EXPECT_EQ(geometry.content_height(0), 0);
}

TEST(TableListGeometryTest, PointsMapToRowsByTheRowHeight) {
    const TableListGeometry geometry(17);
    struct Case {
        int y;
        int row_count;
        std::optional<int> row;
    };
    // The line under a row belongs to that row, so y = 20 is still row 0 and 21 starts row 1.
    // Three rows end at 3 * 21 = 63, the first point below them. With no rows even y = 0 hits
    // nothing.
    const Case cases[] = {
        {0, 3, 0},
        {20, 3, 0},
        {21, 3, 1},
        {62, 3, 2},
        {63, 3, std::nullopt},
        {-1, 3, std::nullopt},
        {0, 0, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(geometry.row_at(c.y, c.row_count), c.row) << c.y;
}

TEST(TableListGeometryTest, RowsInViewAndFullyInView) {
    const TableListGeometry geometry(17);
    // A view of 100 pixels from 30 reaches down to 129: row 1 (21..41) to row 6 (126..146).
    EXPECT_EQ(geometry.rows_in_view(30, 100, 50), (TableRowRange{1, 6}));
    // The range includes both ends and stops at the last row there is: with 4 rows it ends at 3,
    // although the view reaches down to row 6.
    EXPECT_EQ(geometry.rows_in_view(30, 100, 4), (TableRowRange{1, 3}));
    EXPECT_TRUE(geometry.rows_in_view(0, 100, 0).empty());
    // Row 2 starts at 42 (fully below 30); row 5 ends at 105 + 18 = 123 <= 129; row 6 ends at 144.
    EXPECT_EQ(geometry.rows_fully_in_view(30, 100, 50), (TableRowRange{2, 5}));
}

// Row 100 gives 95.26 / 200 * 4,198 = 1999.55, cut to 1999. Its middle at 2109 then lies 110
// pixels below the top, half of the 220 pixel view; the tolerance of 11 is about half a row.
TEST(TableListGeometryTest, CentringPutsTheRowInTheMiddle) {
    const TableListGeometry geometry(17);
    // 220 / 21 = 10.48 rows in view: (100 - 5.24 + 0.5) / 200 of the 4,198 content pixels.
    const int top = geometry.centred_top(100, 200, 220);
    EXPECT_EQ(top, 1999);
    const int row_middle = 100 * 21 + 9;
    EXPECT_NEAR(row_middle - top, 110, 11);
    // Near the start the sum turns negative (2 - 5.24 + 0.5), and the top is held at 0.
    EXPECT_EQ(geometry.centred_top(2, 200, 220), 0);
}

}  // namespace
}  // namespace torvix
