/*
 * Drives a real TableListPanel in a shown window with simulated clicks, keys and wheel turns, and
 * checks what comes out of it. The fixture owns the values the panel works on: the match list, the
 * selected row and the active sort keys. Input goes to the viewport of the table or of its
 * headings. The results are read from those values, from the calls recorded by the panel's three
 * callbacks, from the scroll bars and from pixels of grabbed images. A test has to call
 * show_panel() or show_all() before it uses view(), content() or headings(), because panel_ is
 * null until then.
 */
#include "client/view/gui/panels/table_list_panel.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>
#include <QFontMetrics>
#include <QImage>
#include <QKeySequence>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <filesystem>
#include <memory>

#include "client/query/field_match.hpp"
#include "client/view/gui/panels/table_list_header.hpp"
#include "client/view/gui/panels/table_list_model.hpp"
#include "client/view/gui/panels/table_list_view.hpp"
#include "client/view/gui/theme.hpp"
#include "client/view/gui/theme_colours.hpp"
#include "client/view/gui/theme_fonts.hpp"
#include "common/util/file_io.hpp"
#include "table_list_test_support.hpp"

namespace torvix {
namespace {

using table_list_test::make_teases;

// The same index serves as the layout's column, the model's column and the header's section. An
// unknown name throws and so ends the test.
int column_index(std::string_view name) {
    return find_table_column(name).value();
}

// Tease n has n mod 4 title matches, so the hits differ from row to row.
std::vector<TeaseMatch> matches_of(const std::vector<Tease>& teases) {
    std::vector<TeaseMatch> matches;
    for (std::size_t index = 0; index < teases.size(); ++index) {
        std::vector<Indices> spans;
        // The number of spans is the tease number mod 4: index 0 is tease 1 and gets the single
        // span {0, 1}, index 2 gets three spans, and index 3 is tease 4 and gets none.
        for (std::size_t hit = 0; hit < (index + 1) % 4; ++hit)
            spans.push_back({static_cast<int>(hit), static_cast<int>(hit) + 1});
        ListOfFieldMatches field_matches;
        // A match without spans gets no field match at all, so its hit count is 0.
        if (!spans.empty()) field_matches.push_back(std::make_shared<FieldItemMatch>(TeaseProperty::TITLE, spans));
        matches.emplace_back(static_cast<int>(index) + 1, teases[index], std::move(field_matches));
    }
    return matches;
}

// The matches of a catalogue without any field matches, numbered from 1.
std::vector<TeaseMatch> plain_matches_of(const std::vector<Tease>& teases) {
    std::vector<TeaseMatch> matches;
    for (std::size_t index = 0; index < teases.size(); ++index)
        matches.emplace_back(static_cast<int>(index) + 1, teases[index]);
    return matches;
}

// A request for a row's menu as the panel's callback received it. The position is in screen
// coordinates, so a test maps it through content() before comparing it with rows.
struct PopupCall {
    QWidget* widget = nullptr;
    QPoint screen_position;
    std::int64_t tease_id = 0;
    PopupOrigin origin = PopupOrigin::TEASE_CARD;
};

// Members are destroyed in reverse order, so window_, declared after the values and the recorded
// calls, goes first and takes the panel with it. The panel holds references to those members, and
// a member moved below window_ would be gone while the panel still exists.
class TableListPanelTest : public ::testing::Test {
protected:
    // 200 teases with the ids 1001 to 1200, far more than the window shows, so that scrolling has
    // something to do.
    void SetUp() override { teases_ = make_teases(200); }

    // Can be called again within a test: assigning window_ destroys the previous window and its
    // panel, while the selection and sort keys keep their values until the test resets them.
    void show_panel(TeaseMatchList list) {
        list_of_tease_matches_.set(std::move(list));
        window_ = std::make_unique<QWidget>();
        window_->resize(720, 300);
        auto* layout = new QVBoxLayout(window_.get());
        // Without margins the panel fills the window, so the view gets the full width set by
        // resize().
        layout->setContentsMargins(0, 0, 0, 0);
        // The window is the parent and deletes the panel; panel_ is a plain pointer that must not
        // be deleted separately.
        panel_ = new TableListPanel(
            window_.get(), list_of_tease_matches_, selected_tease_index_, sorter_, list_of_active_sort_keys_,
            [this](const Tease& tease) { opened_.push_back(tease.tease_id()); },
            [this](QWidget* widget, int x, int y, const TeaseMatch& match, PopupOrigin origin) {
                popups_.push_back({widget, QPoint(x, y), match.tease().tease_id(), origin});
            },
            [this](const TeaseMatch& match, PopupOrigin origin) {
                copies_.emplace_back(match.tease().tease_id(), origin);
            });
        layout->addWidget(panel_);
        window_->show();
        // Sizes and scroll ranges are settled only once the window is really on screen. A failure
        // here leaves just this function, not the calling test.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    }
    void show_all() { show_panel(make_tease_match_list(matches_of(teases_))); }

    [[nodiscard]] TableListView& view() const { return panel_->view(); }
    // The viewport is the part below the headings and without scroll bars. Qt delivers a scroll
    // area's mouse events to it, and its coordinates start at the first visible pixel of the rows.
    [[nodiscard]] QWidget& content() const { return *panel_->view().viewport(); }
    [[nodiscard]] QWidget& headings() const { return *panel_->view().header().viewport(); }
    [[nodiscard]] int row_height() const { return panel_->geometry().row_height(); }
    // A point 5 pixels into the row, in viewport coordinates: with the view scrolled by 7 pixels,
    // row 0 would give y = 5 - 7 = -2. The row has to be in view for a click there to reach it.
    [[nodiscard]] QPoint row_point(int row) const {
        return {10, row * row_height() + 5 - view().verticalScrollBar()->value()};
    }
    // Reads the list as it is now, so after a sort the answer follows the new display order.
    [[nodiscard]] std::int64_t tease_id_at(int row) const {
        return list_of_tease_matches_.get()->at(static_cast<std::size_t>(row)).tease().tease_id();
    }
    [[nodiscard]] QString text_at(int row, std::string_view column) const {
        return view().list_model().data(view().list_model().index(row, column_index(column))).toString();
    }
    // The left edge counts from the start of the table, so the sideways scroll is taken off. Three
    // pixels further in keeps the click clear of the line between columns. The column has to be
    // shown and in view.
    void click_heading(std::string_view name, Qt::MouseButton button = Qt::LeftButton) {
        const int x = panel_->column_left(column_index(name)) + 3 - view().horizontalScrollBar()->value();
        QTest::mouseClick(&headings(), button, {}, QPoint(x, 5));
    }
    // Finds an entry by its exact text. A missing one is recorded with that text before null is
    // returned, as the callers use the result straight away.
    [[nodiscard]] QAction* menu_action(QMenu& menu, const QString& text) const {
        for (QAction* action : menu.actions()) {
            if (action->text() == text) return action;
        }
        ADD_FAILURE() << text.toStdString();
        return nullptr;
    }

    std::vector<Tease> teases_;
    TeaseMatchSorter sorter_{default_sort_keys()};
    ValueDatum<TeaseMatchList> list_of_tease_matches_{make_tease_match_list()};
    // Counts rows from 0 in display order, unlike the Index column, which counts from 1.
    ValueDatum<std::optional<int>> selected_tease_index_{std::nullopt};
    ValueDatum<std::vector<OrderedSortKey>> list_of_active_sort_keys_{{}};
    std::vector<std::int64_t> opened_;
    std::vector<PopupCall> popups_;
    std::vector<std::pair<std::int64_t, PopupOrigin>> copies_;
    std::unique_ptr<QWidget> window_;
    TableListPanel* panel_ = nullptr;
};

// The area is clipped to the image, so an area that lies wholly outside finds nothing. A check
// that a colour is absent therefore means something only for an area inside the image. The colour
// has to match exactly, so blended edges of glyphs do not count.
bool has_colour(const QImage& image, const QRect& area, const HexColour& colour) {
    const QColor wanted = to_qcolor(colour);
    for (int y = std::max(0, area.top()); y <= std::min(image.height() - 1, area.bottom()); ++y) {
        for (int x = std::max(0, area.left()); x <= std::min(image.width() - 1, area.right()); ++x) {
            if (image.pixelColor(x, y) == wanted) return true;
        }
    }
    return false;
}

TEST_F(TableListPanelTest, HeadingClicksSortTheWholeResultInTheColumnsDirections) {
    struct Case {
        std::vector<std::string_view> clicks;
        const ISortKey* key;
        bool ascending;
        std::int64_t first_tease_id;
    };
    // Ties fall back to newest first: tease 199 is the newest with 3 hits and rating 4.5.
    const Case cases[] = {
        {{"Hits"}, &MATCH_COUNT_SORT_KEY, false, 1199},
        {{"Hits", "Hits"}, &MATCH_COUNT_SORT_KEY, true, 1200},
        {{"Title"}, &TITLE_SORT_KEY, true, 1001},
        {{"Title", "Title"}, &TITLE_SORT_KEY, false, 1200},
        {{"Date"}, &DATE_SORT_KEY, false, 1200},
        {{"Date", "Date"}, &DATE_SORT_KEY, true, 1001},
        {{"Rating"}, &RATING_SORT_KEY, false, 1199},
        {{"Words", "Title"}, &TITLE_SORT_KEY, true, 1001},
        {{"Title", "Words"}, &WORDS_SORT_KEY, false, 1200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.clicks.back()) + " after " + std::to_string(c.clicks.size()) + " clicks");
        // The shared values outlive the panel of the previous case, so without this reset its sort
        // key would turn a first click into a reversal.
        list_of_active_sort_keys_.set({});
        selected_tease_index_.set(std::nullopt);
        show_panel(make_tease_match_list(matches_of(teases_)));
        for (const std::string_view name : c.clicks) {
            // Set before every click so that the check below can tell a cleared selection from one
            // that was never made: after a sort, row 5 would be another tease.
            selected_tease_index_.set(5);
            click_heading(name);
        }
        EXPECT_EQ(list_of_active_sort_keys_.get(), (std::vector{OrderedSortKey(*c.key, c.ascending)}));
        EXPECT_EQ(selected_tease_index_.get(), std::nullopt);
        EXPECT_EQ(tease_id_at(0), c.first_tease_id);
        EXPECT_EQ(list_of_tease_matches_.get()->size(), 200u);
        // The sorter renumbers the matches in display order.
        EXPECT_EQ(text_at(0, "Index"), "1");
        EXPECT_EQ(text_at(1, "Index"), "2");
        EXPECT_EQ(text_at(2, "Index"), "3");
    }
}

// List, sort key and selection all hold something beforehand, so a click that cleared or replaced
// one of them would show.
TEST_F(TableListPanelTest, TheIndexHeadingIgnoresClicks) {
    list_of_active_sort_keys_.set({OrderedSortKey(TITLE_SORT_KEY, true)});
    show_all();
    selected_tease_index_.set(3);
    const TeaseMatchList before = list_of_tease_matches_.get();
    click_heading("Index");
    EXPECT_EQ(list_of_tease_matches_.get(), before);
    EXPECT_EQ(list_of_active_sort_keys_.get(), (std::vector{OrderedSortKey(TITLE_SORT_KEY, true)}));
    EXPECT_EQ(selected_tease_index_.get(), 3);
}

TEST_F(TableListPanelTest, TheSortedHeadingIsBoldOnItsOwnBackground) {
    show_all();
    const int hits = column_index("Hits");
    // Taken before the click, because the bold heading may widen the column. It is also the width
    // expected once another column is sorted.
    const int plain_width = panel_->column_layout().width(hits);
    click_heading("Hits");
    const QImage image = headings().grab().toImage();
    // Position and width are read again after the click for the same reason; the earlier values
    // could miss part of the heading.
    const int left = panel_->column_left(hits);
    const int width = panel_->column_layout().width(hits);
    // Descending, because that is the direction of a first click on Hits. A strip four pixels high
    // at the top is enough to find the background.
    EXPECT_TRUE(has_colour(image, QRect(left, 0, width, 4), Colour::ListPanel::HEADER_BACK_SORT_DESCENDING));
    // TeaseId is hidden, so Date follows Hits directly, and the pixel before Date's left edge
    // belongs to the line after Hits.
    const int date_left = panel_->column_left(column_index("Date"));
    EXPECT_EQ(image.pixelColor(date_left + 1, 1), to_qcolor(Colour::ListPanel::HEADER_BACK));
    // The line between headings.
    EXPECT_EQ(image.pixelColor(date_left - 1, 1), to_qcolor(Colour::ListPanel::LINE));
    const QFontMetrics bold(to_qfont(Font::BOLD));
    // The bold text has to fit with 10 pixels of padding. The comparison leaves room for content
    // that is wider than the heading.
    EXPECT_GE(panel_->column_layout().width(hits), bold.horizontalAdvance("Hits") + 10);
    EXPECT_GE(panel_->column_layout().width(hits), plain_width);

    // Sorted by another column, the new list starts again from the plain heading (also when the
    // old list was scrolled, so that going back to the top draws rows at once).
    view().verticalScrollBar()->setValue(5 * row_height());
    click_heading("Title");
    EXPECT_EQ(panel_->column_layout().width(hits), plain_width);
}

// The menu offers two commands and then one checkable entry per column, in display order and under
// the column's name, not its shorter heading.
TEST_F(TableListPanelTest, TheColumnChooserTogglesColumnsAndResetsThem) {
    show_all();
    QMenu* menu = panel_->make_column_menu();
    QStringList texts;
    for (const QAction* action : menu->actions()) texts << (action->isSeparator() ? "-" : action->text());
    QStringList expected{"Reset columns to default", "Export Results as CSV\u2026", "-"};
    // A string_view need not end with a null character, so the length is passed along with the
    // data.
    for (const TableColumn& column : table_list_columns())
        expected << QString::fromUtf8(column.name.data(), column.name.size());
    EXPECT_EQ(texts, expected);
    EXPECT_FALSE(menu_action(*menu, "TeaseId")->isChecked());
    EXPECT_TRUE(menu_action(*menu, "Title")->isChecked());

    const int tease_id = column_index("TeaseId");
    // setChecked() fires the same signal as a click on the entry, so the panel reacts at once
    // without the menu being opened.
    menu_action(*menu, "TeaseId")->setChecked(true);
    EXPECT_TRUE(panel_->column_layout().is_visible(tease_id));
    EXPECT_FALSE(view().header().isSectionHidden(tease_id));
    const QFontMetrics metrics(to_qfont(Font::NORMAL));
    EXPECT_GE(panel_->column_layout().width(tease_id), metrics.horizontalAdvance("1200") + 10);
    // A header section includes the 2 pixel line after the column, which the layout's width leaves
    // out.
    EXPECT_EQ(view().header().sectionSize(tease_id), panel_->column_layout().width(tease_id) + 2);

    // The two commands and the separator are not checkable, so this unchecks exactly the columns.
    // It leaves a table without any column, whose width has to be 0.
    for (QAction* action : menu->actions()) {
        if (action->isCheckable()) action->setChecked(false);
    }
    EXPECT_EQ(panel_->column_layout().content_width(), 0);
    for (int column = 0; column < TABLE_COLUMN_COUNT; ++column) {
        EXPECT_TRUE(view().header().isSectionHidden(column)) << column;
        EXPECT_EQ(panel_->column_layout().width(column), 0);
    }

    menu_action(*menu, "Reset columns to default")->trigger();
    for (int column = 0; column < TABLE_COLUMN_COUNT; ++column) {
        const bool shown = table_list_columns()[column].shown_by_default;
        EXPECT_EQ(view().header().isSectionHidden(column), !shown) << column;
        // Hiding a column clears its width, so a shown column with a width proves that the reset
        // also measured it again.
        if (shown) {
            EXPECT_GT(panel_->column_layout().width(column), 0) << column;
        }
    }
    delete menu;
    // A new menu shows the choices as they are now.
    std::unique_ptr<QMenu> again(panel_->make_column_menu());
    EXPECT_FALSE(menu_action(*again, "TeaseId")->isChecked());
    EXPECT_TRUE(menu_action(*again, "Author")->isChecked());
}

TEST_F(TableListPanelTest, ExportWritesEveryMatchWithTheColumnsShownInTheirOrder) {
    show_all();
    // The process id keeps test runs going on at the same time from writing to each other's file.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("torvix-export-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "results.csv";
    std::unique_ptr<QMenu> menu(panel_->make_column_menu());
    // One column added and one taken away make the choice differ from the defaults, so an export
    // that ignored the chooser would fail.
    menu_action(*menu, "TeaseId")->setChecked(true);
    menu_action(*menu, "Words")->setChecked(false);
    int asked = 0;
    std::optional<std::filesystem::path> answer = file;
    // Takes the place of the save dialog, which would wait for a user. The variables are captured
    // by reference, so a later change of answer applies to the next export.
    panel_->set_save_path_asker([&] {
        ++asked;
        return answer;
    });
    menu_action(*menu, "Export Results as CSV\u2026")->trigger();
    ASSERT_EQ(asked, 1);
    // A file that was not written reads as empty text, which yields no lines and stops the test at
    // the count below.
    const std::string text = try_read_file(file).value_or("");
    std::vector<std::string> lines;
    // Text after the last line break is not collected, so the last record has to end with \r\n
    // too, or the count comes out one short.
    for (std::size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    const TeaseMatchList list = list_of_tease_matches_.get();
    ASSERT_EQ(lines.size(), list->size() + 1) << "a header and every match, not only the rows in view";
    std::string header;
    for (int column = 0; column < TABLE_COLUMN_COUNT; ++column) {
        if (!panel_->column_layout().is_visible(column)) continue;
        if (!header.empty()) header += ",";
        // The file uses the column's name, "Images" for example, where the table's heading says
        // "Img".
        header += table_list_columns()[column].name;
    }
    EXPECT_EQ(lines[0], header);
    EXPECT_NE(header.find("TeaseId"), std::string::npos);
    EXPECT_EQ(header.find("Words"), std::string::npos);
    // The first record belongs to match number 1, and Index is the first column shown.
    EXPECT_EQ(lines[1].rfind("1,", 0), 0u) << lines[1];

    // Cancelled: nothing written; unwritable: the reason.
    std::filesystem::remove(file);
    answer = std::nullopt;
    menu_action(*menu, "Export Results as CSV\u2026")->trigger();
    EXPECT_FALSE(std::filesystem::exists(file));
    // Nothing creates the folder "missing", so the file cannot be opened and the call returns a
    // reason. An empty optional would mean success.
    EXPECT_TRUE(panel_->export_results_as_csv(folder / "missing" / "results.csv").has_value());
    std::filesystem::remove_all(folder);
}

// The menu is looked up by its object name among the panel's children, so it needs both that name
// and a parent inside the panel. That the test can go on with the menu visible shows that opening
// it does not block.
TEST_F(TableListPanelTest, ARightClickOnTheHeadingsOpensTheColumnChooser) {
    show_all();
    click_heading("Title", Qt::RightButton);
    QMenu* menu = panel_->findChild<QMenu*>("table_column_menu");
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_TRUE(list_of_active_sort_keys_.get().empty());
    menu->close();
}

TEST_F(TableListPanelTest, ClicksSelectTheRowUnderThePointer) {
    show_all();
    QTest::mouseClick(&content(), Qt::LeftButton, {}, row_point(2));
    EXPECT_EQ(selected_tease_index_.get(), 2);
    // The line under a row belongs to that row.
    QTest::mouseClick(&content(), Qt::LeftButton, {}, QPoint(10, 4 * row_height() - 1));
    EXPECT_EQ(selected_tease_index_.get(), 3);

    // Stops 7 pixels into row 30, so the topmost visible pixel belongs to a row that is partly cut
    // off. A calculation that ignored the scroll position would select row 0.
    view().verticalScrollBar()->setValue(30 * row_height() + 7);
    QTest::mouseClick(&content(), Qt::LeftButton, {}, QPoint(10, 0));
    EXPECT_EQ(selected_tease_index_.get(), 30);
    QTest::mouseClick(&content(), Qt::LeftButton, {}, row_point(33));
    EXPECT_EQ(selected_tease_index_.get(), 33);
}

// Three rows leave free space in the window, and the points lie 2 pixels below the last row. The
// existing selection has to stay: a click there does not clear it.
TEST_F(TableListPanelTest, ClicksBelowTheLastRowDoNothing) {
    std::vector<TeaseMatch> three = matches_of(teases_);
    three.erase(three.begin() + 3, three.end());
    show_panel(make_tease_match_list(std::move(three)));
    selected_tease_index_.set(1);
    QTest::mouseClick(&content(), Qt::LeftButton, {}, QPoint(10, 3 * row_height() + 2));
    QTest::mouseClick(&content(), Qt::RightButton, {}, QPoint(10, 3 * row_height() + 2));
    QTest::mouseDClick(&content(), Qt::LeftButton, {}, QPoint(10, 3 * row_height() + 2));
    EXPECT_EQ(selected_tease_index_.get(), 1);
    EXPECT_TRUE(popups_.empty());
    EXPECT_TRUE(opened_.empty());
}

TEST_F(TableListPanelTest, ARightClickSelectsTheRowAndAsksForItsMenu) {
    show_all();
    // Kept in a variable because the same viewport point is needed again to work out the expected
    // screen position.
    const QPoint point = row_point(4);
    QTest::mouseClick(&content(), Qt::RightButton, {}, point);
    EXPECT_EQ(selected_tease_index_.get(), 4);
    ASSERT_EQ(popups_.size(), 1u);
    // The widget passed along is the view, whereas the position comes from the viewport. The two
    // have different origins, so the position must not be mapped through the view.
    EXPECT_EQ(popups_[0].widget, &view());
    EXPECT_EQ(popups_[0].screen_position, content().mapToGlobal(point));
    EXPECT_EQ(popups_[0].tease_id, tease_id_at(4));
    EXPECT_EQ(popups_[0].origin, PopupOrigin::LIST_ROW);
}

TEST_F(TableListPanelTest, ADoubleClickOpensTheRowsTease) {
    show_all();
    // A double click's first press selects, its second opens.
    QTest::mouseClick(&content(), Qt::LeftButton, {}, row_point(6));
    QTest::mouseDClick(&content(), Qt::LeftButton, {}, row_point(6));
    // One entry for a single click followed by a double click: the single click selects without
    // opening.
    EXPECT_EQ(opened_, std::vector<std::int64_t>{tease_id_at(6)});
    EXPECT_EQ(selected_tease_index_.get(), 6);
}

// A selection set through the shared value scrolls the table to it, here to the middle.
TEST_F(TableListPanelTest, ASelectionMadeElsewhereIsCentredAndBarred) {
    show_all();
    const int height = content().height();
    selected_tease_index_.set(150);
    const int top = view().verticalScrollBar()->value();
    EXPECT_EQ(top, panel_->geometry().centred_top(150, 200, height));
    // Turns the row's position in the table into viewport coordinates, which the images use. A
    // correct centring leaves it about half a row above the middle.
    const int row_top = 150 * row_height() - top;
    EXPECT_GT(row_top, height / 2 - 2 * row_height());
    EXPECT_LT(row_top, height / 2 + row_height());

    QImage image = content().grab().toImage();
    const QColor bar = to_qcolor(Colour::ListPanel::SELECTED_ROW_BACK);
    EXPECT_EQ(image.pixelColor(3, row_top + 1), bar);
    // The selected row's texts turn to the selected foreground.
    EXPECT_TRUE(has_colour(image, QRect(0, row_top, 300, row_height() - 2), Colour::ListPanel::SELECTED_ROW_FORE));
    EXPECT_NE(image.pixelColor(3, row_top + row_height() + 1), bar);

    // A row already in full view is not scrolled to.
    selected_tease_index_.set(151);
    EXPECT_EQ(view().verticalScrollBar()->value(), top);
    // A grabbed image is a snapshot, so it has to be taken again after every change.
    image = content().grab().toImage();
    EXPECT_NE(image.pixelColor(3, row_top + 1), bar);
    EXPECT_EQ(image.pixelColor(3, row_top + row_height() + 1), bar);

    selected_tease_index_.set(std::nullopt);
    image = content().grab().toImage();
    EXPECT_FALSE(has_colour(image, image.rect(), Colour::ListPanel::SELECTED_ROW_BACK));
}

// Without matches the headings keep their widths, and the banner stands where the rows would be. A
// click on it selects nothing.
TEST_F(TableListPanelTest, AnEmptyResultShowsTheBannerUnderTheHeadings) {
    show_panel(make_tease_match_list());
    EXPECT_EQ(view().list_model().rowCount(), 0);
    const QImage image = content().grab().toImage();
    EXPECT_TRUE(has_colour(image, QRect(0, 4, image.width(), 80), Colour::ListPanel::BANNER_FORE));
    EXPECT_GT(panel_->column_layout().content_width(), 0);
    QTest::mouseClick(&content(), Qt::LeftButton, {}, QPoint(10, 5));
    EXPECT_EQ(selected_tease_index_.get(), std::nullopt);

    // Rows take the banner's place.
    list_of_tease_matches_.set(make_tease_match_list(matches_of(teases_)));
    const QImage rows = content().grab().toImage();
    EXPECT_EQ(rows.pixelColor(3, 3), to_qcolor(Colour::ListPanel::ROW_BACK));
}

TEST_F(TableListPanelTest, MatchedTextIsHighlightedAndLinesSeparateRows) {
    show_all();
    // Row 0 (tease 1) has one title match at its first character.
    const QImage image = content().grab().toImage();
    // The highlight covers one character, so 20 pixels from the column's left edge are enough to
    // find it.
    const int title_left = panel_->column_left(column_index("Title"));
    EXPECT_TRUE(has_colour(image, QRect(title_left, 0, 20, row_height() - 2), Colour::ListPanel::HIGHLIGHT_BACK));
    EXPECT_EQ(image.pixelColor(3, row_height() - 1), to_qcolor(Colour::ListPanel::LINE));
    // The pixel before a column's left edge is part of the line after the previous column.
    EXPECT_EQ(image.pixelColor(title_left - 1, 3), to_qcolor(Colour::ListPanel::LINE));
}

TEST_F(TableListPanelTest, WidthsFitTheRowsThatHaveComeIntoView) {
    const std::string long_title = "A title that is very much longer than the others";
    // The number counts from 1, so tease 150 is row 149.
    teases_ = make_teases(200, [&](int number, TeaseFields& fields) {
        if (number == 150) fields.title = long_title;
    });
    // Highlighted runs are measured one by one; plain texts keep the sums simple here.
    show_panel(make_tease_match_list(plain_matches_of(teases_)));
    const int title = column_index("Title");
    const QFontMetrics metrics(to_qfont(Font::NORMAL));
    // The widest of the titles in view (rows from 0), each with its padding.
    const auto widest_title_in_view = [&] {
        // Rows that show only in part count as well, because their titles are measured too.
        const TableRowRange rows = panel_->geometry().rows_in_view(0, content().height(), 200);
        int widest = 0;
        for (int row = rows.first; row <= rows.last; ++row) {
            widest = std::max(widest, metrics.horizontalAdvance(text_at(row, "Title")) + 10);
        }
        return widest;
    };
    EXPECT_EQ(panel_->column_layout().width(title), widest_title_in_view());
    EXPECT_EQ(view().header().sectionSize(title), panel_->column_layout().width(title) + 2);
    const int date = column_index("Date");
    // One date can stand for all of them because they share one form; this relies on digits of
    // equal width in the font.
    EXPECT_EQ(panel_->column_layout().width(date), metrics.horizontalAdvance("2020-01-02") + 10);

    // Scrolling the long title into view widens its column.
    view().verticalScrollBar()->setValue(140 * row_height());
    EXPECT_EQ(panel_->column_layout().width(title), metrics.horizontalAdvance(QString::fromStdString(long_title)) + 10);
    // The scroll range and the visible part add up to the whole table, so the scroll bar has
    // followed the wider column.
    EXPECT_EQ(panel_->column_layout().content_width(), view().horizontalScrollBar()->maximum() + content().width());

    // A new list starts again from the headings and the rows in view.
    list_of_tease_matches_.set(make_tease_match_list(plain_matches_of(teases_)));
    // The width shrinks back too: the long title is still in the list, but out of view again.
    EXPECT_EQ(view().verticalScrollBar()->value(), 0);
    EXPECT_EQ(panel_->column_layout().width(title), widest_title_in_view());
}

TEST_F(TableListPanelTest, MegabyteTitlesAreCutAtTheWidestCellAndShowTheirHighlightsWhereverScrolled) {
    teases_ = make_teases(40, [](int, TeaseFields& fields) { fields.title = std::string(1 << 20, 'x'); });
    std::vector<TeaseMatch> matches;
    for (std::size_t index = 0; index < teases_.size(); ++index) {
        ListOfFieldMatches field_matches;
        // The first span shows without scrolling. The second starts 300 characters in, to the
        // right of the view at first but within the part of the title that the cell keeps.
        field_matches.push_back(
            std::make_shared<FieldItemMatch>(TeaseProperty::TITLE, std::vector<Indices>{{0, 2}, {300, 310}}));
        matches.emplace_back(static_cast<int>(index) + 1, teases_[index], std::move(field_matches));
    }
    show_panel(make_tease_match_list(std::move(matches)));
    const int title = column_index("Title");
    const int title_left = panel_->column_left(title);
    EXPECT_EQ(panel_->column_layout().width(title), TableListGeometry::MAX_CELL_WIDTH);
    // The columns after the title stay within reach.
    EXPECT_EQ(panel_->column_left(column_index("Author Status")),
              title_left + TableListGeometry::MAX_CELL_WIDTH + TableColumnLayout::LINE_WIDTH);
    EXPECT_EQ(panel_->column_layout().content_width(), view().horizontalScrollBar()->maximum() + content().width());

    const QColor row_back = to_qcolor(Colour::ListPanel::ROW_BACK);
    // Anything that is neither row background nor highlight background counts as text, lines
    // included. The areas passed in therefore have to leave out the lines, which is why
    // cell_height is the row height less 2.
    const auto has_text = [&](const QImage& image, const QRect& area) {
        for (int x = area.left(); x <= area.right(); ++x) {
            for (int y = area.top(); y <= area.bottom(); ++y) {
                const QColor colour = image.pixelColor(x, y);
                if (colour != row_back && colour != to_qcolor(Colour::ListPanel::HIGHLIGHT_BACK)) return true;
            }
        }
        return false;
    };
    const int cell_height = row_height() - 2;
    const QImage start = content().grab().toImage();
    EXPECT_TRUE(has_colour(start, QRect(title_left, 0, 16, cell_height), Colour::ListPanel::HIGHLIGHT_BACK));
    // The title runs on to the edge of the view, on every row.
    EXPECT_TRUE(has_text(start, QRect(start.width() - 12, 0, 10, cell_height)));
    EXPECT_TRUE(has_text(start, QRect(start.width() - 12, 5 * row_height(), 10, cell_height)));

    // Scrolled sideways to the second match, far inside the cell: it shows there, highlighted.
    const int match_x = title_left + TableListGeometry::CELL_PADDING_LEFT +
                        QFontMetrics(to_qfont(Font::NORMAL)).horizontalAdvance(QString(300, 'x'));
    // Puts the start of the match 100 pixels from the left edge, so the strip from 95 to 114 has
    // to hold its highlight and the strip from 0 to 79 must hold none.
    view().horizontalScrollBar()->setValue(match_x - 100);
    const QImage scrolled = content().grab().toImage();
    EXPECT_TRUE(has_colour(scrolled, QRect(95, 0, 20, cell_height), Colour::ListPanel::HIGHLIGHT_BACK));
    EXPECT_FALSE(has_colour(scrolled, QRect(0, 0, 80, cell_height), Colour::ListPanel::HIGHLIGHT_BACK));
    EXPECT_TRUE(has_text(scrolled, QRect(scrolled.width() - 12, 0, 10, cell_height)));
    // Images are saved only when this environment variable names a folder. The checks above do not
    // depend on it.
    if (const QByteArray directory = qgetenv("TORVIX_SCREENSHOT_DIR"); !directory.isEmpty()) {
        start.save(QString::fromLocal8Bit(directory) + "/table_list_megabyte_titles.png");
        scrolled.save(QString::fromLocal8Bit(directory) + "/table_list_megabyte_titles_scrolled.png");
    }
}

TEST_F(TableListPanelTest, AWheelNotchScrollsATenthOfTheViewAndTenWithControl) {
    show_all();
    QScrollBar& bar = *view().verticalScrollBar();
    const QPoint point(20, 20);
    const auto wheel = [&](int delta, Qt::KeyboardModifiers modifiers) {
        // A wheel notch is a delta of 120, and a negative one scrolls down. The pixel delta is
        // left empty, so the angle decides. sendEvent() delivers the event before it returns, so
        // the bar can be read right after.
        QWheelEvent event(point, content().mapToGlobal(point), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&content(), &event);
    };
    struct Step {
        int delta;
        Qt::KeyboardModifiers modifiers;
        int expected;
    };
    // A unit is a tenth of the visible height; ten of them with Control.
    const int unit = content().height() / 10;
    ASSERT_GE(unit, 10);
    // Expected positions are in half units and build on each other: one notch down is 2, ten units
    // more with Control make 22, a notch up gives 20, and two half notches add 1 each.
    for (const Step& step : {Step{-120, {}, 2}, Step{-120, Qt::ControlModifier, 22}, Step{120, {}, 20},
                             Step{-60, {}, 21}, Step{-60, {}, 22}}) {
        wheel(step.delta, step.modifiers);
        EXPECT_EQ(bar.value(), step.expected * unit / 2) << step.delta;
    }
    EXPECT_EQ(bar.singleStep(), unit);

    window_->resize(400, 300);
    // The resize has to be worked through before the scroll ranges and the viewport's width are
    // read.
    QApplication::processEvents();
    QScrollBar& sideways = *view().horizontalScrollBar();
    const int sideways_unit = content().width() / 10;
    ASSERT_GT(sideways.maximum(), sideways_unit) << "the columns should be wider than the window";
    const int down = bar.value();
    // The delta is still vertical; Shift alone sends it to the horizontal bar, and the vertical
    // one must stay where it was.
    wheel(-120, Qt::ShiftModifier);
    EXPECT_EQ(sideways.value(), sideways_unit);
    EXPECT_EQ(bar.value(), down);
}

TEST_F(TableListPanelTest, KeysMoveTheSelectionAndKeepItInView) {
    show_all();
    QScrollBar& bar = *view().verticalScrollBar();
    const int rows_in_view = content().height() / row_height();
    ASSERT_GE(rows_in_view, 3);
    // The click gives the table the focus as well as a starting row, from which the steps below
    // follow on.
    QTest::mouseClick(&content(), Qt::LeftButton, {}, row_point(1));
    ASSERT_TRUE(view().hasFocus());
    ASSERT_EQ(selected_tease_index_.get(), 1);
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int expected_row;
    };
    const int page = rows_in_view;
    // Each step starts from the row the previous one reached, so the order is part of the test. At
    // either end the selection stays put: Up on row 0 gives 0 and Down on row 199 gives 199. A
    // page moves by the number of rows that fit into the view.
    const Step steps[] = {
        {Qt::Key_Down, {}, 2},
        {Qt::Key_Up, {}, 1},
        {Qt::Key_Up, {}, 0},
        {Qt::Key_Up, {}, 0},
        {Qt::Key_PageDown, {}, page},
        {Qt::Key_PageDown, {}, 2 * page},
        {Qt::Key_PageUp, {}, page},
        {Qt::Key_End, {}, 199},
        {Qt::Key_Down, {}, 199},
        {Qt::Key_PageUp, {}, 199 - page},
        {Qt::Key_Home, {}, 0},
        {Qt::Key_End, Qt::ControlModifier, 199},
        {Qt::Key_Home, Qt::ControlModifier, 0},
    };
    for (const Step& step : steps) {
        // Kept to judge the scrolling: a row that was already wholly in view must not move the
        // bar, and any other has to end up at the top or bottom edge.
        const int before = bar.value();
        QTest::keyClick(&view(), step.key, step.modifiers);
        SCOPED_TRACE(QKeySequence(step.modifiers.toInt() | step.key).toString().toStdString());
        EXPECT_EQ(selected_tease_index_.get(), step.expected_row);
        EXPECT_EQ(view().selected_row(), step.expected_row);
        // Wholly in view, and reached with as little scrolling as it takes.
        const TableRowRange fully = panel_->geometry().rows_fully_in_view(bar.value(), content().height(), 200);
        EXPECT_TRUE(fully.contains(step.expected_row)) << bar.value();
        if (panel_->geometry().rows_fully_in_view(before, content().height(), 200).contains(step.expected_row)) {
            EXPECT_EQ(bar.value(), before);
        } else {
            EXPECT_TRUE(fully.first == step.expected_row || fully.last == step.expected_row);
        }
    }
    // Without a selection, the arrows start at the first row wholly in view.
    bar.setValue(10 * row_height() + 3);
    selected_tease_index_.set(std::nullopt);
    QTest::keyClick(&view(), Qt::Key_Down);
    EXPECT_EQ(selected_tease_index_.get(), 11);
    // Left and Right scroll the wide table sideways.
    window_->resize(400, 300);
    QApplication::processEvents();
    const int sideways_unit = content().width() / 10;
    ASSERT_GT(view().horizontalScrollBar()->maximum(), sideways_unit);
    QTest::keyClick(&view(), Qt::Key_Right);
    EXPECT_EQ(view().horizontalScrollBar()->value(), sideways_unit);
    QTest::keyClick(&view(), Qt::Key_Left);
    EXPECT_EQ(view().horizontalScrollBar()->value(), 0);
    EXPECT_EQ(selected_tease_index_.get(), 11);
}

TEST_F(TableListPanelTest, ReturnOpensTheMenuKeyPopsUpAndTheCopyKeyCopiesTheSelectedRow) {
    show_all();
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::size_t opened;
        std::size_t popups;
        std::size_t copies;
    };
    // The three numbers are the calls expected in opened_, popups_ and copies_ after the key is
    // pressed with a row selected.
    const Case cases[] = {
        {Qt::Key_Return, {}, 1, 0, 0},
        {Qt::Key_Enter, Qt::KeypadModifier, 1, 0, 0},
        {Qt::Key_Menu, {}, 0, 1, 0},
        {Qt::Key_F10, Qt::ShiftModifier, 0, 1, 0},
        {Qt::Key_C, Qt::ControlModifier, 0, 0, 1},
        // F10 alone and a plain C ask for nothing.
        {Qt::Key_F10, {}, 0, 0, 0},
        {Qt::Key_C, {}, 0, 0, 0},
    };
    view().setFocus();
    for (const Case& c : cases) {
        SCOPED_TRACE(QKeySequence(c.modifiers.toInt() | c.key).toString().toStdString());
        opened_.clear();
        popups_.clear();
        copies_.clear();
        // Nothing selected: nothing to act on.
        selected_tease_index_.set(std::nullopt);
        QTest::keyClick(&view(), c.key, c.modifiers);
        EXPECT_TRUE(opened_.empty() && popups_.empty() && copies_.empty());

        // The selected row far below the view: it is shown before its menu pops up beside it.
        view().verticalScrollBar()->setValue(0);
        selected_tease_index_.set(150);
        // Needed a second time because setting the selection has just scrolled row 150 into view.
        // Now the row is selected but out of sight when the key arrives.
        view().verticalScrollBar()->setValue(0);
        QTest::keyClick(&view(), c.key, c.modifiers);
        ASSERT_EQ(opened_.size(), c.opened);
        ASSERT_EQ(popups_.size(), c.popups);
        ASSERT_EQ(copies_.size(), c.copies);
        if (c.opened > 0) {
            EXPECT_EQ(opened_.front(), tease_id_at(150));
        }
        if (c.copies > 0) {
            EXPECT_EQ(copies_.front(), std::pair(tease_id_at(150), PopupOrigin::LIST_ROW));
        }
        if (c.popups > 0) {
            EXPECT_EQ(popups_.front().tease_id, tease_id_at(150));
            EXPECT_EQ(popups_.front().origin, PopupOrigin::LIST_ROW);
            // Back from screen to viewport coordinates. With the scroll position added, the point
            // has to fall on row 150, and it has to lie inside the viewport, which fails if the
            // menu is placed before the row is scrolled into view.
            const QPoint at = content().mapFromGlobal(popups_.front().screen_position);
            EXPECT_EQ(panel_->geometry().row_at(at.y() + view().verticalScrollBar()->value(), 200), 150);
            EXPECT_TRUE(content().rect().contains(at));
        }
    }
}

TEST_F(TableListPanelTest, TheTableShowsTheFocusItTakes) {
    show_all();
    // A second widget that can hold the focus, so that the table can be seen without it. It covers
    // only a 4 by 4 corner, away from the pixel tested below, and belongs to the window.
    auto* outside = new QWidget(window_.get());
    outside->setFocusPolicy(Qt::StrongFocus);
    outside->setGeometry(window_->width() - 4, 0, 4, 4);
    // A child added to a window that is already shown stays hidden until it is shown itself, and a
    // hidden widget does not hold the focus.
    outside->show();
    outside->setFocus();
    // Looks for white at the left edge of the view, halfway down. The whole window is grabbed
    // because the mark is drawn on the view's edge, which an image of the viewport could leave
    // out.
    const auto mark_shown = [&] {
        const QImage image = window_->grab().toImage();
        const QPoint left_edge = view().mapTo(window_.get(), QPoint(0, view().height() / 2));
        return image.pixelColor(left_edge).name() == "#ffffff";
    };
    EXPECT_FALSE(mark_shown());
    QTest::mouseClick(&content(), Qt::LeftButton, {}, row_point(2));
    EXPECT_TRUE(view().hasFocus());
    EXPECT_TRUE(mark_shown());
    if (const QByteArray directory = qgetenv("TORVIX_SCREENSHOT_DIR"); !directory.isEmpty()) {
        window_->grab().save(QString::fromLocal8Bit(directory) + "/table_list_focused.png");
    }
    outside->setFocus();
    EXPECT_FALSE(mark_shown());
}

}  // namespace
}  // namespace torvix
