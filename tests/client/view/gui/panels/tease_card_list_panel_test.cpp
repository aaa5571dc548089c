/*
 * Drives a TeaseCardListPanel with real mouse, wheel and key events and checks what it shows,
 * selects and asks its owner to do. A fixture holds two shared data, the match list and the
 * selected index; a test sets them or acts on the panel, then reads back the cards, the scroll
 * position or the recorded callbacks. Scrolling by the scroll bar defers the refresh of the cards,
 * so those tests call settle() before they look at the cards. List changes, wheel turns and key
 * presses are expected to take effect at once, without it.
 */
#include "client/view/gui/panels/tease_card_list_panel.hpp"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QKeySequence>
#include <QScrollBar>
#include <QTest>
#include <cstdint>
#include <set>
#include <vector>

#include "card_list_test_support.hpp"
#include "client/view/gui/banner_texts.hpp"
#include "client/view/gui/panels/tease_card_geometry.hpp"
#include "client/view/gui/theme.hpp"
#include "client/view/gui/theme_fonts.hpp"
#include "client/view/gui/util/qt_strings.hpp"
#include "client/view/gui/util/value_datum.hpp"
#include "client/view/gui/widgets/scrollable_canvas.hpp"
#include "client/view/gui/widgets/styled_canvas.hpp"
#include "client/view/gui/widgets/styled_text.hpp"

namespace torvix {
namespace {

using card_list_test::Catalogue;

// Card i starts its row at content y i * ROW, and its bounds begin 4 pixels lower. With rows of
// 148 pixels, card 1's row starts at 148 but a click counts for card 1 from 152 on.
constexpr int ROW = TeaseCardGeometry::ROW_HEIGHT;

// One call of the panel's popup callback. It keeps the tease's id instead of the match, so a test
// can compare it after the list has been replaced; the widget pointer is for comparison and is not
// owned.
struct PopupCall {
    QWidget* widget;
    int screen_x;
    int screen_y;
    std::int64_t tease_id;
    PopupOrigin origin;
};

// Each test gets a new fixture, with an empty list and no selection. Panels hold callbacks that
// capture the fixture and must therefore die before it, which they do as locals of the test
// bodies.
class TeaseCardListPanelTest : public ::testing::Test {
protected:
    // Dereferences qApp, so a QApplication must exist before a test of this fixture runs.
    void SetUp() override { configure_theme_styles(*qApp); }

    [[nodiscard]] TeaseMatchList first_matches(int count) const { return matches_from(0, count); }

    // Takes count teases from catalogue index first on. The catalogue has 400, and indexing is
    // unchecked here, so first + count must stay within that. Numbers count from 1:
    // matches_from(200, 100) covers indexes 200 to 299 with the numbers 201 to 300.
    [[nodiscard]] TeaseMatchList matches_from(int first, int count) const {
        std::vector<TeaseMatch> matches;
        for (int i = first; i < first + count; ++i)
            matches.emplace_back(i + 1, catalogue_.list_of_teases[static_cast<std::size_t>(i)]);
        return make_tease_match_list(std::move(matches));
    }

    // Collects the addresses of the text widgets, not their contents, so two calls can show
    // whether widgets were reused. A set is used because it does not matter which card got which
    // widget. An empty range such as {0, -1} skips the loop and gives an empty set.
    static std::set<const StyledText*> summary_texts_of_cards(const TeaseCardListPanel& panel) {
        std::set<const StyledText*> texts;
        const CardRange range = panel.card_range();
        for (int index = range.top; index <= range.bottom; ++index) texts.insert(panel.card(index)->summary_text());
        return texts;
    }

    // A shown panel, laid out and with its first refresh done.
    std::unique_ptr<TeaseCardListPanel> make_panel(int width = 700, int height = 600) {
        // The panel is bound to the fixture's list_ and selected_, so a second panel made in the
        // same test shows the same list and selection. The callbacks just record what they were
        // given; a test can count the calls and check their arguments.
        auto panel = std::make_unique<TeaseCardListPanel>(
            nullptr, list_, selected_, catalogue_.thumbnail_database,
            [this](const Tease& tease) { opened_.push_back(tease.tease_id()); },
            [this](QWidget* widget, int x, int y, const TeaseMatch& match, PopupOrigin origin) {
                popups_.push_back(PopupCall{widget, x, y, match.tease().tease_id(), origin});
            });
        // This is the size of the whole panel. The canvas inside may be smaller, which is why the
        // tests calculate with canvas().width() and canvas().height() and not with the numbers
        // given here.
        panel->resize(width, height);
        panel->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
        settle();
        return panel;
    }

    // Runs the events that are waiting, among them the card refresh that a move of the scroll bar
    // has put off. Without it, card_range() and card() may still describe the rows from before the
    // scroll.
    static void settle() { QApplication::processEvents(); }

    // A point of the canvas widget at a content y, for a view scrolled to the top.
    static QPoint at_content_y(const TeaseCardListPanel& panel, int content_y) {
        // Subtracting the canvas's current offset turns the content y into a widget y. Content y
        // 40 * ROW + 20 is 5940; with the canvas scrolled to 5920 it lies 20 pixels below the top
        // edge. The caller must see to it that the result falls inside the canvas.
        return {panel.canvas().width() / 2, content_y - panel.canvas().y_offset()};
    }

    // The value counts content pixels, so it can be compared directly with multiples of ROW.
    static int scroll_value(const TeaseCardListPanel& panel) { return panel.scrollable_canvas().scroll_bar().value(); }

    // Its size caps what matches_from() may ask for; a test needing a longer list has to raise it.
    Catalogue catalogue_{400};
    ValueDatum<TeaseMatchList> list_{make_tease_match_list()};
    // Written from both sides: the panel stores clicks and key moves here, and tests set it to act
    // as another part of the program that changes the selection.
    ValueDatum<std::optional<int>> selected_{std::nullopt};
    std::vector<std::int64_t> opened_;
    std::vector<PopupCall> popups_;
};

// The list is set before the panel is made, so this also covers a panel that finds a list already
// there.
TEST_F(TeaseCardListPanelTest, OnlyTheCardsInViewExistWhateverTheListLength) {
    list_.set(first_matches(400));
    const auto panel = make_panel();
    // A canvas 600 pixels high gives 600 / 148 + 1 = 5 rows. The check below allows one more,
    // because a view that starts inside a row can touch a sixth.
    const int visible_rows = panel->canvas().height() / ROW + 1;
    EXPECT_EQ(panel->card_range().top, 0);
    EXPECT_LE(panel->card_range().size(), visible_rows + 1);
    EXPECT_NE(panel->card(0), nullptr);
    EXPECT_EQ(panel->card(panel->card_range().bottom + 1), nullptr);
    // The content height counts all 400 rows though few cards exist; otherwise the scroll bar
    // could not reach the rest.
    EXPECT_EQ(panel->scrollable_canvas().content_height(), 400 * ROW);

    // Scrolling far down replaces the cards by those of the new rows.
    panel->scrollable_canvas().scroll_bar().setValue(300 * ROW);
    settle();
    EXPECT_EQ(panel->card_range().top, 300);
    EXPECT_EQ(panel->card(0), nullptr);
    ASSERT_NE(panel->card(300), nullptr);
    // Card bounds are in content coordinates: 300 * 148 + 4 = 44404, whatever the scroll position.
    // The width leaves 4 pixels free on each side.
    EXPECT_EQ(panel->card(300)->bounds().top(), 300 * ROW + 4);
    EXPECT_EQ(panel->card(300)->bounds().width(), panel->canvas().width() - 8);
}

TEST_F(TeaseCardListPanelTest, ThumbnailsAreDecodedOnlyForTheCardsInView) {
    list_.set(first_matches(400));
    const auto panel = make_panel();
    const int shown = panel->card_range().size();
    EXPECT_EQ(panel->thumbnails().decode_count(), shown);

    // Scrolling back to cards seen before takes their images from the cache.
    panel->scrollable_canvas().scroll_bar().setValue(2 * ROW);
    settle();
    const int after_scroll = panel->thumbnails().decode_count();
    // Moving down by two whole rows brings in exactly two new cards, while the others stay in view
    // and need no second decoding.
    EXPECT_EQ(after_scroll, shown + 2);
    panel->scrollable_canvas().scroll_bar().setValue(0);
    settle();
    EXPECT_EQ(panel->thumbnails().decode_count(), after_scroll);
}

TEST_F(TeaseCardListPanelTest, EmptyListShowsTheBannerAndNoCards) {
    const auto panel = make_panel();
    EXPECT_EQ(panel->banner_text(), to_qstring(BANNER_NO_MATCHING_TEASES));
    EXPECT_TRUE(panel->card_range().empty());

    // There is no settle() after this: banner and cards have to follow a list change immediately.
    // Three rows take 444 pixels and fit, so the range is 0 to 2, with both ends included.
    list_.set(first_matches(3));
    EXPECT_EQ(panel->banner_text(), std::nullopt);
    EXPECT_EQ(panel->card_range(), (CardRange{0, 2}));

    // A query without matches empties the list again.
    list_.set(make_tease_match_list());
    EXPECT_EQ(panel->banner_text(), to_qstring(BANNER_NO_MATCHING_TEASES));
    EXPECT_TRUE(panel->card_range().empty());
    // The one item left is the banner, which shows that the three cards were taken off the canvas
    // too.
    EXPECT_EQ(panel->canvas().item_count(), 1U);
}

TEST_F(TeaseCardListPanelTest, ClickSelectsTheCardUnderThePointerAndSharesIt) {
    list_.set(first_matches(3));
    const auto panel = make_panel();
    struct Case {
        int content_y;
        std::optional<int> expected;
    };
    // 151 and 152 are the two sides of the border between cards 0 and 1, and 0 lies in the padding
    // that counts for the first card. The last case leaves card 2 selected, which the checks after
    // the loop rely on.
    const Case cases[] = {{151, 0}, {152, 1}, {0, 0}, {300, 2}};
    for (const Case& c : cases) {
        QTest::mouseClick(&panel->canvas(), Qt::LeftButton, {}, at_content_y(*panel, c.content_y));
        EXPECT_EQ(selected_.get(), c.expected) << "y " << c.content_y;
        EXPECT_EQ(panel->selected_card_index(), c.expected);
        EXPECT_TRUE(panel->card(*c.expected)->is_selected());
    }
    // Below the last card nothing changes.
    QTest::mouseClick(&panel->canvas(), Qt::LeftButton, {}, at_content_y(*panel, 3 * ROW + 10));
    // Content y 3 * 148 + 10 = 454 is past 448, where the last of three cards ends, so the
    // selection stays at 2 and is not cleared.
    EXPECT_EQ(selected_.get(), 2);
    EXPECT_FALSE(panel->card(0)->is_selected());
    EXPECT_FALSE(panel->card(1)->is_selected());
}

TEST_F(TeaseCardListPanelTest, SelectionFromElsewhereIsDrawnAndCentredWhenOutOfView) {
    list_.set(first_matches(100));
    const auto panel = make_panel();

    // Card 1 is fully in view: drawn as selected, no scrolling.
    selected_.set(1);
    settle();
    EXPECT_EQ(scroll_value(*panel), 0);
    EXPECT_TRUE(panel->card(1)->is_selected());

    selected_.set(50);
    settle();
    const int view_height = panel->canvas().height();
    // The middle of card 50 is 7400 + 74 = 7474. With a view 600 high the scroll value should be
    // about 7174; the tolerance of 1 takes up the rounding of the scroll position and of the
    // halved height.
    const int card_middle = 50 * ROW + ROW / 2;
    EXPECT_NEAR(scroll_value(*panel) + view_height / 2, card_middle, 1);
    ASSERT_NE(panel->card(50), nullptr);
    EXPECT_TRUE(panel->card(50)->is_selected());
    // Card 1 is far outside the new view, so its card object must be gone, not merely hidden.
    EXPECT_EQ(panel->card(1), nullptr);

    // Back to none: nothing selected, nothing moves.
    selected_.set(std::nullopt);
    settle();
    EXPECT_FALSE(panel->card(50)->is_selected());
    EXPECT_NEAR(scroll_value(*panel) + view_height / 2, card_middle, 1);
}

TEST_F(TeaseCardListPanelTest, PopupButtonsSelectThenAskForTheMenuOfTheCard) {
    list_.set(first_matches(3));
    const auto panel = make_panel();
    for (const Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        popups_.clear();
        // Clearing the selection for each button proves that this click selects the card, and not
        // the one of the round before.
        selected_.set(std::nullopt);
        const QPoint point = at_content_y(*panel, ROW + 20);
        QTest::mouseClick(&panel->canvas(), button, {}, point);
        ASSERT_EQ(popups_.size(), 1U) << button;
        const PopupCall& call = popups_.front();
        EXPECT_EQ(call.widget, &panel->canvas());
        // The callback must receive screen coordinates, so the clicked widget point is mapped
        // before comparing.
        EXPECT_EQ(QPoint(call.screen_x, call.screen_y), panel->canvas().mapToGlobal(point));
        EXPECT_EQ(call.tease_id, catalogue_.list_of_teases[1].tease_id());
        EXPECT_EQ(call.origin, PopupOrigin::TEASE_CARD);
        EXPECT_EQ(selected_.get(), 1);
        EXPECT_TRUE(panel->card(1)->is_selected());
    }
    // Not over a card: no menu.
    popups_.clear();
    QTest::mouseClick(&panel->canvas(), Qt::RightButton, {}, at_content_y(*panel, 3 * ROW + 10));
    EXPECT_TRUE(popups_.empty());
}

TEST_F(TeaseCardListPanelTest, DoubleClickOpensTheTeaseOfTheCard) {
    list_.set(first_matches(3));
    const auto panel = make_panel();
    QTest::mouseDClick(&panel->canvas(), Qt::LeftButton, {}, at_content_y(*panel, 2 * ROW + 30));
    EXPECT_EQ(opened_, std::vector<std::int64_t>{catalogue_.list_of_teases[2].tease_id()});
    // At 3 * ROW + 30 there is no card, so the count of opened teases stays at 1.
    QTest::mouseDClick(&panel->canvas(), Qt::LeftButton, {}, at_content_y(*panel, 3 * ROW + 30));
    EXPECT_EQ(opened_.size(), 1U);
}

TEST_F(TeaseCardListPanelTest, NewListScrollsToTheTopAndDropsAPendingRefresh) {
    list_.set(first_matches(100));
    const auto panel = make_panel();
    // Without settle() the refresh for this scroll stays pending, which is the state the new list
    // has to deal with.
    panel->scrollable_canvas().scroll_bar().setValue(40 * ROW);
    EXPECT_TRUE(panel->is_refresh_pending());

    list_.set(first_matches(60));
    EXPECT_FALSE(panel->is_refresh_pending());
    // 40 * ROW is 5920, still a valid position in 60 rows of 8880 pixels. Reaching 0 therefore
    // takes a deliberate scroll to the top; limiting the old position to the shorter content would
    // not do it.
    EXPECT_EQ(scroll_value(*panel), 0);
    EXPECT_EQ(panel->card_range().top, 0);
    // Lets a leftover refresh run, if there were one, to show that it cannot bring back the old
    // rows.
    settle();
    EXPECT_EQ(panel->card_range().top, 0);
    EXPECT_EQ(panel->scrollable_canvas().content_height(), 60 * ROW);
}

TEST_F(TeaseCardListPanelTest, WheelScrollsAndRefreshesAtOnceUnlessEverythingFits) {
    list_.set(first_matches(100));
    const auto panel = make_panel();
    const QPoint point = at_content_y(*panel, 10);
    const auto turn = [&](int delta, Qt::KeyboardModifiers modifiers) {
        // The event is built by hand to carry both the turn and the modifiers; 120 is one notch,
        // and a negative delta scrolls down. sendEvent() delivers it before returning, so the
        // checks can follow directly.
        QWheelEvent event(point, panel->canvas().mapToGlobal(point), {}, {0, delta}, Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&panel->canvas(), &event);
    };
    // A notch is a tenth of the visible height, ten of them with Control.
    const int unit = panel->canvas().height() / 10;
    ASSERT_GE(unit, 10);
    turn(-120, Qt::ControlModifier);
    EXPECT_EQ(scroll_value(*panel), 10 * unit);
    EXPECT_FALSE(panel->is_refresh_pending());
    // With a canvas 600 high, unit is 60 and the view starts at 600. Row 600 / 148 = 4 is cut by
    // the top edge but still partly visible, so it is the first of the range.
    EXPECT_EQ(panel->card_range().top, 10 * unit / ROW);
    turn(120, {});
    EXPECT_EQ(scroll_value(*panel), 9 * unit);

    list_.set(first_matches(2));
    // Two rows need 296 pixels and fit into the view, so even the largest turn must leave the
    // scroll value at 0.
    turn(-120, Qt::ControlModifier);
    EXPECT_EQ(scroll_value(*panel), 0);
}

TEST_F(TeaseCardListPanelTest, KeysMoveTheSelectionAndKeepTheCardInView) {
    list_.set(first_matches(100));
    const auto panel = make_panel(700, 500);
    StyledCanvas& canvas = panel->canvas();
    QTest::mouseClick(&canvas, Qt::LeftButton, {}, at_content_y(*panel, ROW + 20));
    ASSERT_TRUE(canvas.hasFocus());
    ASSERT_EQ(selected_.get(), 1);
    // Whole rows per view: a canvas 500 high gives 3, so Page Down goes from 2 to 5 and Page Up
    // from 99 to 96. At least 2 are needed to tell a page from an arrow step.
    const int page = canvas.height() / ROW;
    ASSERT_GE(page, 2);
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int expected;
    };
    // The steps build on each other: each starts from the selection the one before left, so they
    // cannot be reordered without new expected values. Up at 0 and Down at 99 show that the
    // selection stops at the ends and does not wrap round.
    const Step steps[] = {
        {Qt::Key_Down, {}, 2},
        {Qt::Key_Down, {}, 3},
        {Qt::Key_Up, {}, 2},
        {Qt::Key_PageDown, {}, 2 + page},
        {Qt::Key_PageUp, {}, 2},
        {Qt::Key_Home, {}, 0},
        {Qt::Key_Up, {}, 0},
        {Qt::Key_End, {}, 99},
        {Qt::Key_Down, {}, 99},
        {Qt::Key_PageUp, {}, 99 - page},
        {Qt::Key_Home, Qt::ControlModifier, 0},
        {Qt::Key_End, Qt::ControlModifier, 99},
    };
    for (const Step& step : steps) {
        // Read before the key press, to tell afterwards whether the view moved at all.
        const int before = scroll_value(*panel);
        QTest::keyClick(&canvas, step.key, step.modifiers);
        SCOPED_TRACE(QKeySequence(step.modifiers.toInt() | step.key).toString().toStdString());
        EXPECT_EQ(selected_.get(), step.expected);
        EXPECT_EQ(panel->selected_card_index(), step.expected);
        // The card exists at once, drawn as selected, and its whole row is in view.
        ASSERT_NE(panel->card(step.expected), nullptr);
        EXPECT_TRUE(panel->card(step.expected)->is_selected());
        // Read without settle(), since a key press must scroll and refresh in one go. The row of
        // card i runs from i * ROW to the start of the next row, and both edges must lie within
        // the view.
        const Bounds view = canvas.view_bounds();
        EXPECT_LE(view.top(), step.expected * ROW);
        EXPECT_GE(view.bottom(), (step.expected + 1) * ROW);
        // Scrolled no further than that: the row touches an edge of the view, or nothing moved.
        const bool at_edge = view.top() == step.expected * ROW || view.bottom() == (step.expected + 1) * ROW;
        EXPECT_TRUE(at_edge || scroll_value(*panel) == before) << view.top();
        EXPECT_FALSE(panel->is_refresh_pending());
    }
    // Without a selection, the arrows start at the first card wholly in view.
    panel->scrollable_canvas().scroll_bar().setValue(20 * ROW + 30);
    settle();
    selected_.set(std::nullopt);
    ASSERT_EQ(panel->selected_card_index(), std::nullopt);
    QTest::keyClick(&canvas, Qt::Key_Down);
    // The view starts at 20 * 148 + 30 = 2990, which cuts row 20; row 21 starts at 3108 and is the
    // first whole one. It is in view already, so the scroll value must not change.
    EXPECT_EQ(selected_.get(), 21);
    EXPECT_EQ(scroll_value(*panel), 20 * ROW + 30);
}

TEST_F(TeaseCardListPanelTest, ReturnOpensTheMenuKeyPopsUpAndTheCopyKeyCopiesTheSelectedCard) {
    list_.set(first_matches(100));
    // Declared before the panel, whose callback holds a reference to it, so that it outlives the
    // panel.
    std::vector<std::pair<std::int64_t, PopupOrigin>> copies;
    // Built here and not by make_panel(), which passes no copy callback.
    auto panel = std::make_unique<TeaseCardListPanel>(
        nullptr, list_, selected_, catalogue_.thumbnail_database,
        [this](const Tease& tease) { opened_.push_back(tease.tease_id()); },
        [this](QWidget* widget, int x, int y, const TeaseMatch& match, PopupOrigin origin) {
            popups_.push_back(PopupCall{widget, x, y, match.tease().tease_id(), origin});
        },
        [&copies](const TeaseMatch& match, PopupOrigin origin) {
            copies.emplace_back(match.tease().tease_id(), origin);
        });
    panel->resize(700, 500);
    panel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    settle();
    StyledCanvas& canvas = panel->canvas();
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::size_t opened;
        std::size_t popups;
        std::size_t copies;
    };
    // The three counts say which callback one key press must reach, and how often. F10 without
    // Shift is there to show that it does not open the menu.
    const Case cases[] = {
        {Qt::Key_Return, {}, 1, 0, 0},
        {Qt::Key_Enter, Qt::KeypadModifier, 1, 0, 0},
        {Qt::Key_Menu, {}, 0, 1, 0},
        {Qt::Key_F10, Qt::ShiftModifier, 0, 1, 0},
        {Qt::Key_C, Qt::ControlModifier, 0, 0, 1},
        {Qt::Key_F10, {}, 0, 0, 0},
    };
    canvas.setFocus();
    const std::int64_t tease_40 = catalogue_.list_of_teases[40].tease_id();
    for (const Case& c : cases) {
        SCOPED_TRACE(QKeySequence(c.modifiers.toInt() | c.key).toString().toStdString());
        opened_.clear();
        popups_.clear();
        copies.clear();
        // Card 40 selected by a click, then scrolled far away.
        panel->scrollable_canvas().scroll_bar().setValue(40 * ROW);
        settle();
        QTest::mouseClick(&canvas, Qt::LeftButton, {}, at_content_y(*panel, 40 * ROW + 20));
        ASSERT_EQ(selected_.get(), 40);
        popups_.clear();
        panel->scrollable_canvas().scroll_bar().setValue(0);
        settle();
        // The view is at the top and card 40 is out of sight, so the key has to act on the
        // selection and not on the cards that happen to be visible.
        QTest::keyClick(&canvas, c.key, c.modifiers);
        ASSERT_EQ(opened_.size(), c.opened);
        ASSERT_EQ(popups_.size(), c.popups);
        ASSERT_EQ(copies.size(), c.copies);
        if (c.opened > 0) {
            EXPECT_EQ(opened_.front(), tease_40);
        }
        if (c.copies > 0) {
            EXPECT_EQ(copies.front(), std::pair(tease_40, PopupOrigin::TEASE_CARD));
        }
        if (c.popups > 0) {
            const PopupCall& call = popups_.front();
            EXPECT_EQ(call.widget, &canvas);
            EXPECT_EQ(call.tease_id, tease_40);
            EXPECT_EQ(call.origin, PopupOrigin::TEASE_CARD);
            // Brought into view, the menu pops up over the card.
            const QPoint at = canvas.mapFromGlobal(QPoint(call.screen_x, call.screen_y));
            EXPECT_TRUE(canvas.rect().contains(at));
            // Goes the way back from the screen point to the canvas, to content coordinates and to
            // a card index. This holds only if the view was scrolled to card 40 before the menu's
            // position was worked out.
            EXPECT_EQ(card_index_at(canvas.to_content(at).y(), 100), 40);
        }
    }
    // Nothing selected: the keys act on nothing.
    selected_.set(std::nullopt);
    // Sets a list again after clearing the selection, so the keys meet a filled list in which no
    // card is selected.
    list_.set(first_matches(100));
    opened_.clear();
    popups_.clear();
    for (const Case& c : cases) QTest::keyClick(&canvas, c.key, c.modifiers);
    EXPECT_TRUE(opened_.empty() && popups_.empty());
}

// The middle of the bright pixels of each banner line: the lines of a centred banner all have
// theirs at the canvas's middle.
std::vector<int> banner_line_middles(const QImage& image, int top, int line_height, int lines) {
    std::vector<int> middles;
    for (int line = 0; line < lines; ++line) {
        // Starting values that the first bright pixel replaces, whichever column it is in. If
        // right is still -1 after the scan, the line had no bright pixel.
        int left = image.width();
        int right = -1;
        for (int y = top + line * line_height; y < top + (line + 1) * line_height && y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // Pixels with a grey value below 0x99 count as background, so the faint edges of
                // the letters do not widen the line.
                if (qGray(image.pixel(x, y)) < 0x99) continue;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
        // A line without bright pixels gives -1, far from the canvas's middle, so a banner with
        // fewer lines than expected fails the check and does not pass unnoticed.
        middles.push_back(right < 0 ? -1 : (left + right) / 2);
    }
    return middles;
}

TEST_F(TeaseCardListPanelTest, TheBannersLinesAreCentred) {
    const auto panel = make_panel(500, 400);
    ASSERT_EQ(panel->banner_text(), to_qstring(BANNER_NO_MATCHING_TEASES));
    const QImage image = panel->canvas().grab().toImage();
    // Saves the picture for looking at when the variable names a directory. Unset and empty both
    // read as empty here, and the checks do not depend on it.
    if (const QByteArray directory = qgetenv("TORVIX_SCREENSHOT_DIR"); !directory.isEmpty()) {
        image.save(QString::fromLocal8Bit(directory) + "/card_list_banner.png");
    }
    const QFontMetrics metrics(to_qfont(Font::BANNER));
    // The strips match the drawn lines only if the banner starts at the card padding and uses this
    // font's line spacing; a change of either must be repeated here.
    const std::vector<int> middles = banner_line_middles(image, TeaseCardGeometry::PADDING, metrics.lineSpacing(), 3);
    for (std::size_t line = 0; line < middles.size(); ++line) {
        EXPECT_NEAR(middles[line], panel->canvas().width() / 2, 3) << "line " << line;
    }
}

TEST_F(TeaseCardListPanelTest, TheCardListShowsTheFocusItTakes) {
    list_.set(first_matches(10));
    const auto panel = make_panel(500, 400);
    StyledCanvas& canvas = panel->canvas();
    // A shown window gives its first widget the focus: another takes it first.
    auto* outside = new QWidget(panel.get());
    outside->setFocusPolicy(Qt::StrongFocus);
    // Two pixels in the panel's corner, so that the widget does not cover the edge pixel sampled
    // below. The panel, as its parent, deletes it.
    outside->setGeometry(0, 0, 2, 2);
    outside->show();
    outside->setFocus();
    // Samples the left edge of the canvas at half height, taken from a picture of the whole panel,
    // hence the mapping to panel coordinates. It grabs anew on each call, since the colour is
    // compared before and after the click.
    const auto edge_colour = [&] {
        const QImage image = panel->grab().toImage();
        return image.pixelColor(canvas.mapTo(panel.get(), QPoint(0, canvas.height() / 2))).name();
    };
    EXPECT_NE(edge_colour(), "#ffffff");
    QTest::mouseClick(&canvas, Qt::LeftButton, {}, at_content_y(*panel, 20));
    ASSERT_TRUE(canvas.hasFocus());
    EXPECT_EQ(edge_colour(), "#ffffff");
    if (const QByteArray directory = qgetenv("TORVIX_SCREENSHOT_DIR"); !directory.isEmpty()) {
        panel->grab().save(QString::fromLocal8Bit(directory) + "/card_list_focused.png");
    }
}

TEST_F(TeaseCardListPanelTest, WideningResizesTheCardsInView) {
    list_.set(first_matches(10));
    const auto panel = make_panel(600, 400);
    // The reference is used again after the resize, so the test counts on card 0 being resized in
    // place and not made anew.
    const TeaseCardPanel& card = *panel->card(0);
    const int narrow_summary = card.summary_bounds().width();
    panel->resize(800, 400);
    settle();
    EXPECT_EQ(card.bounds().width(), panel->canvas().width() - 8);
    // The summary takes up all of the 200 pixels gained, while its left edge stays at 4 + 191 + 4
    // = 199.
    EXPECT_EQ(card.summary_bounds().width(), narrow_summary + 200);
    EXPECT_EQ(card.summary_bounds().left(), 4 + 191 + 4);
}

TEST_F(TeaseCardListPanelTest, NewCardsReuseTheSummaryTextsOfTheCardsThatWentAndLookTheSame) {
    list_.set(first_matches(100));
    const auto panel = make_panel();
    const std::set<const StyledText*> before = summary_texts_of_cards(*panel);
    // With no texts or just one, the comparison of the two sets would prove little.
    ASSERT_GT(before.size(), 1U);

    // A new list of as many cards in view refills every text instead of making new ones.
    list_.set(matches_from(200, 100));
    settle();
    EXPECT_EQ(summary_texts_of_cards(*panel), before);
    EXPECT_EQ(panel->spare_summary_texts().size(), 0U);
    EXPECT_EQ(panel->card(0)->summary_text()->toPlainText(), "The summary of tease 201");

    // Pixel for pixel what a panel that made its texts new shows.
    const auto fresh = make_panel();
    EXPECT_EQ(panel->canvas().grab().toImage(), fresh->canvas().grab().toImage());
}

TEST_F(TeaseCardListPanelTest, ScrollingKeepsNoMoreSummaryTextsThanCardsWereInView) {
    list_.set(first_matches(400));
    const auto panel = make_panel();
    // The first view starts on a row border and touches the fewest rows. A view starting inside a
    // row can touch one more: 600 pixels from 147 on reach rows 0 to 5.
    const int most_cards = panel->card_range().size() + 1;
    for (int page = 1; page <= 20; ++page) {
        // Steps of one and a half rows, 222 pixels, so the view starts by turns inside a row and
        // on a border, and the number of cards in view may vary.
        panel->scrollable_canvas().scroll_bar().setValue(page * 3 * ROW / 2);
        settle();
        // Finds the text widgets below the canvas, hidden ones too. Shown and spare texts must add
        // up to this number, or one was left behind that nobody keeps track of.
        const auto texts = panel->canvas().findChildren<StyledText*>();
        EXPECT_EQ(texts.size(),
                  panel->card_range().size() + static_cast<qsizetype>(panel->spare_summary_texts().size()));
        EXPECT_LE(texts.size(), most_cards);
    }
    // The texts kept hidden for later are never among those shown.
    EXPECT_EQ(panel->card(panel->card_range().top)->summary_text()->toPlainText(),
              QString("The summary of tease %1").arg(panel->card_range().top + 1));
}

}  // namespace
}  // namespace torvix
