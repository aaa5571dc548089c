#include "client/view/gui/panels/tease_card_list_panel.hpp"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <cstdint>
#include <set>
#include <vector>

#include "card_list_test_support.hpp"
#include "client/view/gui/banner_texts.hpp"
#include "client/view/gui/panels/tease_card_geometry.hpp"
#include "client/view/gui/theme.hpp"
#include "client/view/gui/util/qt_strings.hpp"
#include "client/view/gui/util/value_datum.hpp"
#include "client/view/gui/widgets/scrollable_canvas.hpp"
#include "client/view/gui/widgets/styled_canvas.hpp"
#include "client/view/gui/widgets/styled_text.hpp"

namespace torvix {
namespace {

using card_list_test::Catalogue;

constexpr int ROW = TeaseCardGeometry::ROW_HEIGHT;

struct PopupCall {
    QWidget* widget;
    int screen_x;
    int screen_y;
    std::int64_t tease_id;
    PopupOrigin origin;
};

class TeaseCardListPanelTest : public ::testing::Test {
protected:
    void SetUp() override { configure_theme_styles(*qApp); }

    [[nodiscard]] TeaseMatchList first_matches(int count) const { return matches_from(0, count); }

    [[nodiscard]] TeaseMatchList matches_from(int first, int count) const {
        std::vector<TeaseMatch> matches;
        for (int i = first; i < first + count; ++i)
            matches.emplace_back(i + 1, catalogue_.list_of_teases[static_cast<std::size_t>(i)]);
        return make_tease_match_list(std::move(matches));
    }

    static std::set<const StyledText*> summary_texts_of_cards(const TeaseCardListPanel& panel) {
        std::set<const StyledText*> texts;
        const CardRange range = panel.card_range();
        for (int index = range.top; index <= range.bottom; ++index) texts.insert(panel.card(index)->summary_text());
        return texts;
    }

    // A shown panel, laid out and with its first refresh done.
    std::unique_ptr<TeaseCardListPanel> make_panel(int width = 700, int height = 600) {
        auto panel = std::make_unique<TeaseCardListPanel>(
            nullptr, list_, selected_, catalogue_.thumbnail_database,
            [this](const Tease& tease) { opened_.push_back(tease.tease_id()); },
            [this](QWidget* widget, int x, int y, const TeaseMatch& match, PopupOrigin origin) {
                popups_.push_back(PopupCall{widget, x, y, match.tease().tease_id(), origin});
            });
        panel->resize(width, height);
        panel->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
        settle();
        return panel;
    }

    static void settle() { QApplication::processEvents(); }

    // A point of the canvas widget at a content y, for a view scrolled to the top.
    static QPoint at_content_y(const TeaseCardListPanel& panel, int content_y) {
        return {panel.canvas().width() / 2, content_y - panel.canvas().y_offset()};
    }

    static int scroll_value(const TeaseCardListPanel& panel) { return panel.scrollable_canvas().scroll_bar().value(); }

    Catalogue catalogue_{400};
    ValueDatum<TeaseMatchList> list_{make_tease_match_list()};
    ValueDatum<std::optional<int>> selected_{std::nullopt};
    std::vector<std::int64_t> opened_;
    std::vector<PopupCall> popups_;
};

TEST_F(TeaseCardListPanelTest, OnlyTheCardsInViewExistWhateverTheListLength) {
    list_.set(first_matches(400));
    const auto panel = make_panel();
    const int visible_rows = panel->canvas().height() / ROW + 1;
    EXPECT_EQ(panel->card_range().top, 0);
    EXPECT_LE(panel->card_range().size(), visible_rows + 1);
    EXPECT_NE(panel->card(0), nullptr);
    EXPECT_EQ(panel->card(panel->card_range().bottom + 1), nullptr);
    EXPECT_EQ(panel->scrollable_canvas().content_height(), 400 * ROW);

    // Scrolling far down replaces the cards by those of the new rows.
    panel->scrollable_canvas().scroll_bar().setValue(300 * ROW);
    settle();
    EXPECT_EQ(panel->card_range().top, 300);
    EXPECT_EQ(panel->card(0), nullptr);
    ASSERT_NE(panel->card(300), nullptr);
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
    EXPECT_EQ(after_scroll, shown + 2);
    panel->scrollable_canvas().scroll_bar().setValue(0);
    settle();
    EXPECT_EQ(panel->thumbnails().decode_count(), after_scroll);
}

TEST_F(TeaseCardListPanelTest, EmptyListShowsTheBannerAndNoCards) {
    const auto panel = make_panel();
    EXPECT_EQ(panel->banner_text(), to_qstring(BANNER_NO_MATCHING_TEASES));
    EXPECT_TRUE(panel->card_range().empty());

    list_.set(first_matches(3));
    EXPECT_EQ(panel->banner_text(), std::nullopt);
    EXPECT_EQ(panel->card_range(), (CardRange{0, 2}));

    // A query without matches empties the list again.
    list_.set(make_tease_match_list());
    EXPECT_EQ(panel->banner_text(), to_qstring(BANNER_NO_MATCHING_TEASES));
    EXPECT_TRUE(panel->card_range().empty());
    EXPECT_EQ(panel->canvas().item_count(), 1U);
}

TEST_F(TeaseCardListPanelTest, ClickSelectsTheCardUnderThePointerAndSharesIt) {
    list_.set(first_matches(3));
    const auto panel = make_panel();
    struct Case {
        int content_y;
        std::optional<int> expected;
    };
    const Case cases[] = {{151, 0}, {152, 1}, {0, 0}, {300, 2}};
    for (const Case& c : cases) {
        QTest::mouseClick(&panel->canvas(), Qt::LeftButton, {}, at_content_y(*panel, c.content_y));
        EXPECT_EQ(selected_.get(), c.expected) << "y " << c.content_y;
        EXPECT_EQ(panel->selected_card_index(), c.expected);
        EXPECT_TRUE(panel->card(*c.expected)->is_selected());
    }
    // Below the last card nothing changes.
    QTest::mouseClick(&panel->canvas(), Qt::LeftButton, {}, at_content_y(*panel, 3 * ROW + 10));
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
    const int card_middle = 50 * ROW + ROW / 2;
    EXPECT_NEAR(scroll_value(*panel) + view_height / 2, card_middle, 1);
    ASSERT_NE(panel->card(50), nullptr);
    EXPECT_TRUE(panel->card(50)->is_selected());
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
        selected_.set(std::nullopt);
        const QPoint point = at_content_y(*panel, ROW + 20);
        QTest::mouseClick(&panel->canvas(), button, {}, point);
        ASSERT_EQ(popups_.size(), 1U) << button;
        const PopupCall& call = popups_.front();
        EXPECT_EQ(call.widget, &panel->canvas());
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
    QTest::mouseDClick(&panel->canvas(), Qt::LeftButton, {}, at_content_y(*panel, 3 * ROW + 30));
    EXPECT_EQ(opened_.size(), 1U);
}

TEST_F(TeaseCardListPanelTest, NewListScrollsToTheTopAndDropsAPendingRefresh) {
    list_.set(first_matches(100));
    const auto panel = make_panel();
    panel->scrollable_canvas().scroll_bar().setValue(40 * ROW);
    EXPECT_TRUE(panel->is_refresh_pending());

    list_.set(first_matches(60));
    EXPECT_FALSE(panel->is_refresh_pending());
    EXPECT_EQ(scroll_value(*panel), 0);
    EXPECT_EQ(panel->card_range().top, 0);
    settle();
    EXPECT_EQ(panel->card_range().top, 0);
    EXPECT_EQ(panel->scrollable_canvas().content_height(), 60 * ROW);
}

TEST_F(TeaseCardListPanelTest, WheelScrollsAndRefreshesAtOnceUnlessEverythingFits) {
    list_.set(first_matches(100));
    const auto panel = make_panel();
    const int unit = panel->scrollable_canvas().scroll_unit();
    const QPoint point = at_content_y(*panel, 10);
    QWheelEvent down(point, panel->canvas().mapToGlobal(point), {}, {0, -120}, Qt::NoButton, Qt::ControlModifier,
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(&panel->canvas(), &down);
    EXPECT_EQ(scroll_value(*panel), 10 * unit);
    EXPECT_FALSE(panel->is_refresh_pending());
    EXPECT_EQ(panel->card_range().top, 10 * unit / ROW);

    list_.set(first_matches(2));
    QApplication::sendEvent(&panel->canvas(), &down);
    EXPECT_EQ(scroll_value(*panel), 0);
}

TEST_F(TeaseCardListPanelTest, WideningResizesTheCardsInView) {
    list_.set(first_matches(10));
    const auto panel = make_panel(600, 400);
    const TeaseCardPanel& card = *panel->card(0);
    const int narrow_summary = card.summary_bounds().width();
    panel->resize(800, 400);
    settle();
    EXPECT_EQ(card.bounds().width(), panel->canvas().width() - 8);
    EXPECT_EQ(card.summary_bounds().width(), narrow_summary + 200);
    EXPECT_EQ(card.summary_bounds().left(), 4 + 191 + 4);
}

TEST_F(TeaseCardListPanelTest, NewCardsReuseTheSummaryTextsOfTheCardsThatWentAndLookTheSame) {
    list_.set(first_matches(100));
    const auto panel = make_panel();
    const std::set<const StyledText*> before = summary_texts_of_cards(*panel);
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
    const int most_cards = panel->card_range().size() + 1;
    for (int page = 1; page <= 20; ++page) {
        panel->scrollable_canvas().scroll_bar().setValue(page * 3 * ROW / 2);
        settle();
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
