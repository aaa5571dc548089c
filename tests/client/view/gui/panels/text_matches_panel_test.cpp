/*
 * Drives the panel through the values it watches (the list, the selected index and three options)
 * and through real mouse, wheel and key events, then compares its pages, positions, banner and
 * menu calls. The fixture owns the values and the panel, and make_panel() has to run before any
 * helper that looks at the panel. Setting a value changes the pages at once, but their positions
 * are corrected in a later pass, so tests call settle() before they check the layout. Positions of
 * pages count from the top of the content, not of the view. A list is set before its selection,
 * because a new list clears what is shown.
 */
#include "client/view/gui/panels/text_matches_panel.hpp"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QKeySequence>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>

#include "client/view/gui/banner_texts.hpp"
#include "client/view/gui/panels/page_text_panel.hpp"
#include "client/view/gui/panels/text_matches_test_support.hpp"
#include "client/view/gui/theme.hpp"
#include "client/view/gui/widgets/scrollable_canvas.hpp"
#include "client/view/gui/widgets/styled_canvas.hpp"

namespace torvix {
namespace {

using text_matches_test::match_of;
using text_matches_test::tease_with_pages;

// One recorded call of the page menu's callback. The pointers own nothing and are compared by
// address with the fixture's teases and matches. The page is null when the click hit no page.
struct PopupCall {
    QWidget* widget;
    QPoint screen_position;
    const TeaseMatch* tease_match;
    const TeasePage* page;
    bool has_matching_pages;
};

// The word's own trailing space is the separator, so the text ends in one: 30 times "dog " makes
// 120 characters.
std::string repeated(const std::string& word, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += word;
    return text;
}

// The order of the members matters. The matches are built from the teases, so they come after
// them, and the panel comes last so that it is destroyed first, while the values it watches and
// the popup list its callback writes to still exist.
class TextMatchesPanelTest : public ::testing::Test {
protected:
    // Runs once, before the first fixture object is made, so every panel is created with the
    // styles in place.
    static void SetUpTestSuite() { configure_theme_styles(*qApp); }

    // Three teases: pages matched on the first and last of three; matched by its title only;
    // matched by its title and without pages.
    TextMatchesPanelTest()
        : teases_{tease_with_pages({"the cat sat on the mat", repeated("dog ", 30), "the cat came back"}, 1),
                  tease_with_pages({"no cat here", "nor here"}, 2), tease_with_pages({}, 3)},
          matches_(make_tease_match_list({match_of(teases_[0], {{0, {{4, 7}}}, {2, {{4, 7}}}}),
                                          match_of(teases_[1], {}), match_of(teases_[2], {})})) {}

    TextMatchesPanel& make_panel() {
        // Options changed before this call count as the panel's starting state, and those changed
        // later reach it as changes. The tests use both ways.
        panel_ = std::make_unique<TextMatchesPanel>(
            nullptr, list_, selected_, only_matching_, abbreviate_, page_refs_,
            [this](QWidget* widget, int x, int y, const TeaseMatch& match, const TeasePage* page, bool has_matching) {
                // Stores the address of the match it is handed, so a test can check that it is the
                // very element of the list and not an equal copy.
                popups_.push_back({widget, QPoint(x, y), &match, page, has_matching});
            });
        panel_->resize(420, 520);
        panel_->show();
        // An EXPECT and not an ASSERT, because ASSERT returns without a value and this function
        // has to return the panel.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(panel_.get()));
        QApplication::processEvents();
        return *panel_;
    }

    // The list goes first: setting it clears the pages, so a selection made before it would be
    // lost from view.
    void show_match(int index) {
        list_.set(matches_);
        selected_.set(index);
    }

    // Lets the deferred re-layout run.
    static void settle() { QApplication::processEvents(); }

    [[nodiscard]] StyledCanvas& canvas() const { return panel_->scrollable_canvas().canvas(); }
    [[nodiscard]] std::vector<int> tops() const {
        std::vector<int> tops;
        for (const auto& page_panel : panel_->page_panels()) tops.push_back(page_panel->top());
        return tops;
    }
    // Collects addresses, so comparing with page() proves that the panel shows these very pages in
    // this order, and not just equal texts.
    [[nodiscard]] std::vector<const TeasePage*> shown_pages() const {
        std::vector<const TeasePage*> pages;
        for (const auto& page_panel : panel_->page_panels()) pages.push_back(&page_panel->tease_page());
        return pages;
    }
    // Neither index is checked, so both must exist; the third tease has no pages at all.
    [[nodiscard]] const TeasePage* page(int tease, int page) const {
        return &teases_[static_cast<std::size_t>(tease)].list_of_pages()[static_cast<std::size_t>(page)];
    }

    // Presses a button through the window, as the user does: over a page the press lands on
    // the page's text first.
    void click(Qt::MouseButton button, int canvas_y) {
        // Turns a position in the content into one in the view: 500 with the canvas scrolled by
        // 120 becomes 380. Callers can therefore pass page positions as they are, scrolled or not.
        const QPoint in_canvas(60, canvas_y - canvas().y_offset());
        // Sending the click to the window leaves it to Qt to find the widget under the pointer,
        // which a click sent straight to the canvas would skip.
        QTest::mouseClick(panel_->windowHandle(), button, {}, canvas().mapTo(panel_.get(), in_canvas));
    }

    std::vector<Tease> teases_;
    TeaseMatchList matches_;
    ValueDatum<TeaseMatchList> list_{make_tease_match_list()};
    ValueDatum<std::optional<int>> selected_{std::nullopt};
    // Tests that don't set the options rely on these starting values: only matching pages,
    // abbreviated, without page references.
    ValueDatum<bool> only_matching_{true};
    ValueDatum<bool> abbreviate_{true};
    ValueDatum<bool> page_refs_{false};
    std::vector<PopupCall> popups_;
    std::unique_ptr<TextMatchesPanel> panel_;
};

// The reasons for a banner have an order. An empty list wins over any selection, and an index past
// the end counts as no selection. A tease without pages reports missing matches while only
// matching pages are wanted, and missing text once all pages are.
TEST_F(TextMatchesPanelTest, BannersStandInForMissingPages) {
    make_panel();
    struct Case {
        const char* name;
        bool with_list;
        std::optional<int> selected;
        bool only_matching;
        std::optional<std::string_view> banner;
        std::size_t page_count;
    };
    const Case cases[] = {
        {"empty list", false, std::nullopt, true, BANNER_NO_MATCHING_TEASES, 0},
        {"empty list, stale selection", false, 0, true, BANNER_NO_MATCHING_TEASES, 0},
        {"nothing selected", true, std::nullopt, true, BANNER_NO_SELECTED_TEASE, 0},
        {"selection past the list", true, 7, true, BANNER_NO_SELECTED_TEASE, 0},
        {"matching pages", true, 0, true, std::nullopt, 2},
        {"title match, matching pages", true, 1, true, BANNER_NO_MATCHING_TEXT, 0},
        {"title match, all pages", true, 1, false, std::nullopt, 2},
        {"no pages, matching pages", true, 2, true, BANNER_NO_MATCHING_TEXT, 0},
        {"no pages, all pages", true, 2, false, BANNER_NO_TEXT, 0},
    };
    for (const Case& c : cases) {
        // Every case starts from no selection and an empty list, so nothing shown for the case
        // before can pass for this one's result. The option is changed while no tease is shown.
        selected_.set(std::nullopt);
        list_.set(make_tease_match_list());
        only_matching_.set(c.only_matching);
        list_.set(c.with_list ? matches_ : make_tease_match_list());
        selected_.set(c.selected);
        settle();
        const std::optional<QString> banner = panel_->banner_text();
        // Presence is compared on its own, so a missing or unexpected banner fails here. The text
        // is read only when both sides have one.
        EXPECT_EQ(banner.has_value(), c.banner.has_value()) << c.name;
        if (banner && c.banner) {
            EXPECT_EQ(banner->toStdString(), *c.banner) << c.name;
            // Centred at the top, whatever the width.
            EXPECT_EQ(panel_->banner_bounds()->top(), 4) << c.name;
            // One pixel of tolerance covers the rounding of halves when the canvas or the banner
            // has an odd width.
            EXPECT_NEAR(panel_->banner_bounds()->middle_x(), canvas().width() / 2, 1) << c.name;
        }
        EXPECT_EQ(panel_->page_panels().size(), c.page_count) << c.name;
    }
}

// Runs without settle() throughout, which shows that the set of pages and their texts change at
// once and only the positions wait.
TEST_F(TextMatchesPanelTest, ShowsTheMatchingPagesHighlightedOrAllPages) {
    make_panel();
    // The whole text is needed because the highlight is looked up by its offset in the page, and
    // an abbreviated text could shift it.
    abbreviate_.set(false);
    show_match(0);
    EXPECT_EQ(shown_pages(), (std::vector<const TeasePage*>{page(0, 0), page(0, 2)}));
    EXPECT_TRUE(panel_->has_matching_pages());
    // Compared by address: the panel must hold the element of the shared list itself.
    EXPECT_EQ(panel_->shown_tease_match(), &(*matches_)[0]);

    only_matching_.set(false);
    EXPECT_EQ(shown_pages(), (std::vector<const TeasePage*>{page(0, 0), page(0, 1), page(0, 2)}));
    const auto highlighted = [&](std::size_t position) {
        // Offset 5 is the "a" of "cat", which the match covers from 4 up to but not including 7.
        // The first span over that offset decides, and an empty name comes back when none covers
        // it.
        const LazyTextLayout& text = panel_->page_panels()[position]->text_layout();
        // Inside "cat", where it matched.
        for (const FormatSpan& span : text.spans()) {
            if (span.begin <= 5 && 5 < span.end) return text.format(span.format).background().color().name().toUpper();
        }
        return QString();
    };
    EXPECT_EQ(highlighted(0), "#446644");
    // The middle page holds only "dog" and has no match, so it must appear without the highlight
    // although its neighbours have it.
    EXPECT_NE(highlighted(1), "#446644");
    EXPECT_EQ(highlighted(2), "#446644");
    EXPECT_EQ(panel_->page_panels()[1]->text_layout().text(), repeated("dog ", 30));

    // A tease matched by its title alone has no matching pages, only unhighlighted ones.
    selected_.set(1);
    EXPECT_FALSE(panel_->has_matching_pages());
    EXPECT_EQ(shown_pages(), (std::vector<const TeasePage*>{page(1, 0), page(1, 1)}));
    // This page does contain "cat", with offset 5 on its "t", but its match lists no pages. The
    // highlight therefore comes from the match and not from a search of the text.
    EXPECT_NE(highlighted(0), "#446644");
}

// Freshly built pages all sit at the top of 4 until one pass stacks them, so a tease with many
// pages is not restacked for each page that gets its height.
TEST_F(TextMatchesPanelTest, PagesAreStackedInOneDeferredPass) {
    make_panel();
    only_matching_.set(false);
    show_match(0);
    // Built at the same top; the height changes of the first layout wait for one pass.
    EXPECT_EQ(tops(), (std::vector<int>{4, 4, 4}));
    // The pass starts at the lowest position whose height changed, here the first page. An empty
    // value means that no pass is waiting.
    EXPECT_EQ(panel_->pending_relayout_start(), 0);
    settle();
    EXPECT_EQ(panel_->pending_relayout_start(), std::nullopt);
    const auto& pages = panel_->page_panels();
    EXPECT_EQ(pages[0]->top(), 4);
    for (std::size_t i = 1; i < pages.size(); ++i) EXPECT_EQ(pages[i]->top(), pages[i - 1]->bottom() + 8) << i;
    EXPECT_EQ(panel_->scrollable_canvas().content_height(), pages.back()->bottom() + 4);
    for (const auto& page_panel : pages) {
        EXPECT_EQ(page_panel->background_bounds().left(), 4);
        // A margin of 4 on each side makes the 8.
        EXPECT_EQ(page_panel->background_bounds().width(), canvas().width() - 8);
    }
}

// Turning on one page's reference makes it 22 pixels taller. Its own top stays, the pages below
// move down, and the restacking starts at the topmost page that changed.
TEST_F(TextMatchesPanelTest, AHeightChangeMovesOnlyThePagesAfterIt) {
    make_panel();
    only_matching_.set(false);
    struct Case {
        const char* name;
        std::vector<std::size_t> grown;  // in the order of their changes, all in one turn
        int pending_start;
        std::vector<int> moved_by;
    };
    // With the last and then the first page grown, the start is 0 and not the later or larger
    // position. The last page still moves by 22 only, because its own growth shows in the content
    // height and not in its top.
    const Case cases[] = {
        {"first page", {0}, 0, {0, 22, 22}},
        {"middle page", {1}, 1, {0, 0, 22}},
        {"last page", {2}, 2, {0, 0, 0}},
        {"two changes, lower one last", {2, 0}, 0, {0, 22, 22}},
        {"two changes, lower one first", {1, 2}, 1, {0, 0, 22}},
    };
    for (const Case& c : cases) {
        // The pages are built anew for each case, so none keeps the reference that an earlier case
        // turned on.
        selected_.set(std::nullopt);
        show_match(0);
        settle();
        const std::vector<int> before = tops();
        const int content_before = panel_->scrollable_canvas().content_height();
        // Called on the single page, because the shared option would make all of them grow.
        for (const std::size_t position : c.grown) panel_->page_panels()[position]->set_show_page_ref(true);
        EXPECT_EQ(panel_->pending_relayout_start(), c.pending_start) << c.name;
        EXPECT_EQ(tops(), before) << c.name << ": nothing moves before the pass";
        settle();
        std::vector<int> moved_by;
        for (std::size_t i = 0; i < before.size(); ++i) moved_by.push_back(tops()[i] - before[i]);
        EXPECT_EQ(moved_by, c.moved_by) << c.name;
        // Counts the growth of every changed page, the last one included: 22 for one page and 44
        // for two. For the last page alone this is the only check that sees the change.
        EXPECT_EQ(panel_->scrollable_canvas().content_height(), content_before + 22 * static_cast<int>(c.grown.size()))
            << c.name;
    }
}

TEST_F(TextMatchesPanelTest, OptionsRebuildRefillOrRenameThePages) {
    make_panel();
    only_matching_.set(false);
    abbreviate_.set(true);
    show_match(0);
    settle();
    const auto& pages = panel_->page_panels();
    // Reads page 1, which has no match when all pages are shown. The lambda asks the panel anew
    // each time, so it sees the present text.
    const auto dog_text = [&] { return std::string(panel_->page_panels()[1]->text_layout().text()); };
    // No match on the page: its first 40 characters, the ellipsis and its last 39.
    EXPECT_EQ(dog_text(), repeated("dog ", 10) + "…" + "og " + repeated("dog ", 9));

    abbreviate_.set(false);
    // Refilled as soon as the option changes, while the new height still waits for settle().
    EXPECT_EQ(dog_text(), repeated("dog ", 30));
    settle();

    const std::vector<int> before = tops();
    page_refs_.set(true);
    for (const auto& page_panel : pages) EXPECT_TRUE(page_panel->shows_page_ref());
    settle();
    // Each page grows by 22, and every page above adds to the shift: nothing for the first, 22 for
    // the second and 44 for the third.
    EXPECT_EQ(tops(), (std::vector<int>{before[0], before[1] + 22, before[2] + 44}));

    only_matching_.set(true);
    EXPECT_EQ(shown_pages(), (std::vector<const TeasePage*>{page(0, 0), page(0, 2)}));
    // These pages were built after the option was set, so new pages have to take up its present
    // value and not the default.
    for (const auto& page_panel : panel_->page_panels()) EXPECT_TRUE(page_panel->shows_page_ref());

    // The check boxes act through the same values.
    panel_->findChild<QCheckBox*>("page_refs_check_box")->click();
    // Clicking the box must write the value itself, not only change what the panel shows.
    EXPECT_FALSE(page_refs_.get());
    for (const auto& page_panel : panel_->page_panels()) EXPECT_FALSE(page_panel->shows_page_ref());
    panel_->findChild<QCheckBox*>("only_matching_pages_check_box")->click();
    EXPECT_EQ(shown_pages(), (std::vector<const TeasePage*>{page(0, 0), page(0, 1), page(0, 2)}));
}

// Tests both directions: a click on the box changes the value, and setting the value changes the
// box. A loop between the two would show as a state that doesn't stick.
TEST_F(TextMatchesPanelTest, CheckBoxesAndValuesFollowEachOther) {
    make_panel();
    struct Case {
        const char* object_name;
        const char* text;
        ValueDatum<bool>* value;
    };
    const Case cases[] = {{"only_matching_pages_check_box", "Only matching pages", &only_matching_},
                          {"abbreviate_check_box", "Abbreviate", &abbreviate_},
                          {"page_refs_check_box", "Page refs", &page_refs_}};
    for (const Case& c : cases) {
        auto* check_box = panel_->findChild<QCheckBox*>(c.object_name);
        // findChild() gives null when no child has that name and type, and the lines below use the
        // pointer.
        ASSERT_NE(check_box, nullptr) << c.object_name;
        EXPECT_EQ(check_box->text(), c.text);
        EXPECT_EQ(check_box->isChecked(), c.value->get()) << c.object_name;
        const bool start = c.value->get();
        check_box->click();
        EXPECT_EQ(c.value->get(), !start) << c.object_name;
        // Puts the starting value back, so the options are at their defaults again for the last
        // part of the test.
        c.value->set(start);
        EXPECT_EQ(check_box->isChecked(), start) << c.object_name;
    }
    // Once the panel is gone, the values change without reaching its check boxes or pages.
    show_match(0);
    // The panel goes while it shows pages, so both the check boxes and the pages have ties to the
    // values that need to be undone.
    panel_.reset();
    for (const Case& c : cases) {
        // Each value is flipped and flipped back, so that both calls are real changes.
        c.value->set(!c.value->get());
        c.value->set(!c.value->get());
    }
    list_.set(make_tease_match_list());
    EXPECT_EQ(list_.get()->size(), 0U);
}

TEST_F(TextMatchesPanelTest, ClickingSelectsThePageUnderThePointer) {
    make_panel();
    only_matching_.set(false);
    show_match(0);
    settle();
    const auto& pages = panel_->page_panels();
    // Kept as a position in the content, so it can be used again after scrolling, when click()
    // allows for the offset.
    const int middle_of_second = (pages[1]->top() + pages[1]->bottom()) / 2;

    click(Qt::LeftButton, middle_of_second);
    EXPECT_EQ(panel_->selected_page_panel(), pages[1].get());
    EXPECT_TRUE(pages[1]->is_selected());

    // The topmost row of a page already belongs to it.
    click(Qt::LeftButton, pages[0]->top());
    EXPECT_EQ(panel_->selected_page_panel(), pages[0].get());
    EXPECT_FALSE(pages[1]->is_selected());

    // Three pixels below the last page is within the margin of 4 at the end of the content. A
    // click there is on no page and so clears the selection.
    click(Qt::LeftButton, pages[2]->bottom() + 3);
    EXPECT_EQ(panel_->selected_page_panel(), nullptr);
    EXPECT_FALSE(pages[0]->is_selected());
    // None of the left clicks may open the menu.
    EXPECT_TRUE(popups_.empty());

    // The wheel over a page's text scrolls the list.
    panel_->resize(420, 160);
    settle();
    // The wheel can only prove something when the content is taller than the view, which is why
    // the panel was made lower.
    ASSERT_GT(panel_->scrollable_canvas().content_height(), canvas().height());
    // The canvas has not been scrolled yet, so the position in the content is also the one in the
    // view.
    const QPoint over_text = canvas().mapTo(panel_.get(), QPoint(60, pages[0]->text_background_bounds().top() + 5));
    QWheelEvent wheel(over_text, panel_->mapToGlobal(over_text), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // Goes to the window, so the event meets the text under the pointer first, as a real wheel
    // turn does. An angle of -120 is one notch downwards: in a view of 100 with content of 170 it
    // moves by 10, and with content of 105 only by 5.
    QCoreApplication::sendEvent(panel_->windowHandle(), &wheel);
    // A notch's tenth of the view, or as far as the content goes.
    EXPECT_EQ(canvas().y_offset(),
              std::min(canvas().height() / 10, panel_->scrollable_canvas().content_height() - canvas().height()));
    EXPECT_GT(canvas().y_offset(), 0);

    // A new selection of the list forgets the selected page.
    click(Qt::LeftButton, middle_of_second);
    EXPECT_EQ(panel_->selected_page_panel(), pages[1].get());
    selected_.set(1);
    // Selecting another tease replaces the pages, so the panel must not go on pointing at one of
    // the old ones.
    EXPECT_EQ(panel_->selected_page_panel(), nullptr);
}

TEST_F(TextMatchesPanelTest, ClickedPagesTakeTheKeysWhichScrollThem) {
    abbreviate_.set(false);
    only_matching_.set(false);
    // Two pages of 1500 characters each make the content much taller than the low panel.
    const Tease long_tease = tease_with_pages({repeated("word ", 300), repeated("more ", 300)}, 9);
    make_panel();
    panel_->resize(420, 200);
    list_.set(make_tease_match_list({match_of(long_tease, {})}));
    selected_.set(0);
    settle();
    settle();
    const int visible = canvas().height();
    // The largest possible offset, at which the end of the content meets the lower edge of the
    // view.
    const int bottom = panel_->scrollable_canvas().content_height() - visible;
    const int unit = visible / 10;
    // Makes sure that the first steps below are not cut short by the end of the content, or their
    // expected offsets would be wrong.
    ASSERT_GT(bottom, visible + unit) << "the pages should be taller than two views";
    // Falls on the first page, which begins at 4. The click both selects that page and gives the
    // canvas the focus that the keys need.
    click(Qt::LeftButton, 20);
    ASSERT_TRUE(canvas().hasFocus());
    struct Step {
        Qt::Key key;
        int expected_offset;
    };
    // Every step starts where the one before ended. In a view of 150 the offsets run 15, 165, 150
    // and 0. Page Down at the end and Page Up at the start stay where they are.
    const Step steps[] = {
        {Qt::Key_Down, unit},  {Qt::Key_PageDown, unit + visible}, {Qt::Key_Up, visible}, {Qt::Key_PageUp, 0},
        {Qt::Key_End, bottom}, {Qt::Key_PageDown, bottom},         {Qt::Key_Home, 0},     {Qt::Key_PageUp, 0},
    };
    for (const Step& step : steps) {
        QTest::keyClick(&canvas(), step.key);
        EXPECT_EQ(canvas().y_offset(), step.expected_offset) << QKeySequence(step.key).toString().toStdString();
    }
    // The keys act on the canvas, not on a page: the selected page stays.
    const PageTextPanel* selected = panel_->page_panels().front().get();
    EXPECT_EQ(panel_->selected_page_panel(), selected);

    // The Menu key and Shift+F10 open the page menu of the selected page, over the pages.
    for (const auto& [key, modifiers] : {std::pair{Qt::Key_Menu, Qt::KeyboardModifiers{}},
                                         std::pair{Qt::Key_F10, Qt::KeyboardModifiers{Qt::ShiftModifier}}}) {
        popups_.clear();
        QTest::keyClick(&canvas(), key, modifiers);
        ASSERT_EQ(popups_.size(), 1U);
        EXPECT_EQ(popups_.front().page, &selected->tease_page());
        EXPECT_EQ(popups_.front().tease_match, panel_->shown_tease_match());
        // The menu must open inside the visible canvas, wherever the selected page lies in the
        // content.
        EXPECT_TRUE(canvas().rect().contains(canvas().mapFromGlobal(popups_.front().screen_position)));
    }
    popups_.clear();
    // Without Shift, F10 must not open the menu, so the modifier has to be checked and not the key
    // alone.
    QTest::keyClick(&canvas(), Qt::Key_F10);
    EXPECT_TRUE(popups_.empty());
}

// Either button first selects the page under the pointer and then opens the menu for it. Below the
// pages the menu still opens, but without a page and with the selection cleared.
TEST_F(TextMatchesPanelTest, MiddleAndRightButtonsOpenThePageMenu) {
    make_panel();
    only_matching_.set(false);
    struct Case {
        const char* name;
        int selected;
        Qt::MouseButton button;
        std::optional<std::size_t> on_page;  // below the last page when none
        bool has_matching_pages;
    };
    const Case cases[] = {
        {"right on a page", 0, Qt::RightButton, 2, true},
        {"middle on a page", 0, Qt::MiddleButton, 0, true},
        {"right below the pages", 0, Qt::RightButton, std::nullopt, true},
        {"right on a page of a title match", 1, Qt::RightButton, 1, false},
    };
    list_.set(matches_);
    for (const Case& c : cases) {
        popups_.clear();
        selected_.set(c.selected);
        settle();
        const auto& pages = panel_->page_panels();
        // The middle of the page, or a point 3 below the last page, which is still within the
        // margin of 4.
        const int y =
            c.on_page ? (pages[*c.on_page]->top() + pages[*c.on_page]->bottom()) / 2 : pages.back()->bottom() + 3;
        click(c.button, y);
        ASSERT_EQ(popups_.size(), 1U) << c.name;
        const PopupCall& call = popups_[0];
        EXPECT_EQ(call.widget, panel_.get()) << c.name;
        // The callback gets screen coordinates of the click itself, while the widget it gets is
        // the panel and not the canvas.
        EXPECT_EQ(call.screen_position, canvas().mapToGlobal(QPoint(60, y - canvas().y_offset()))) << c.name;
        EXPECT_EQ(call.tease_match, &(*matches_)[static_cast<std::size_t>(c.selected)]) << c.name;
        const TeasePage* expected_page = c.on_page ? page(c.selected, static_cast<int>(*c.on_page)) : nullptr;
        EXPECT_EQ(call.page, expected_page) << c.name;
        EXPECT_EQ(panel_->selected_page_panel() != nullptr, c.on_page.has_value()) << c.name;
        // Speaks of the whole tease and not of the clicked page: it is true below the pages too,
        // and false on a page of a tease matched by its title.
        EXPECT_EQ(call.has_matching_pages, c.has_matching_pages) << c.name;
    }
    // Without a shown tease there is no menu.
    popups_.clear();
    selected_.set(std::nullopt);
    click(Qt::RightButton, 30);
    // With nothing selected there is a banner in place of the pages, and a click on the canvas has
    // no tease to open a menu for.
    EXPECT_TRUE(popups_.empty());
}

TEST_F(TextMatchesPanelTest, ANewWidthReachesEveryPageAndTheBanner) {
    make_panel();
    only_matching_.set(false);
    show_match(0);
    settle();
    // Measured before the panel is narrowed. The middle page has the longest text, so it is the
    // one to wrap onto more lines in less width.
    const int long_page_height = panel_->page_panels()[1]->bottom() - panel_->page_panels()[1]->top();
    panel_->resize(250, 520);
    settle();
    for (const auto& page_panel : panel_->page_panels()) {
        EXPECT_EQ(page_panel->background_bounds().width(), canvas().width() - 8);
    }
    // A taller page proves that the text was wrapped anew and not only its background narrowed.
    // The pages below it must then move as well, which the loop checks.
    EXPECT_GT(panel_->page_panels()[1]->bottom() - panel_->page_panels()[1]->top(), long_page_height);
    const auto& pages = panel_->page_panels();
    for (std::size_t i = 1; i < pages.size(); ++i) EXPECT_EQ(pages[i]->top(), pages[i - 1]->bottom() + 8) << i;

    selected_.set(std::nullopt);
    panel_->resize(500, 520);
    settle();
    // The selection was cleared before the resize, so the banner is centred for the new width.
    EXPECT_NEAR(panel_->banner_bounds()->middle_x(), canvas().width() / 2, 1);
}

// Index 0 was selected and would exist in the new list too, yet the panel shows nothing from it
// until a selection is made again.
TEST_F(TextMatchesPanelTest, ANewListClearsThePages) {
    make_panel();
    show_match(0);
    settle();
    ASSERT_FALSE(panel_->page_panels().empty());
    list_.set(make_tease_match_list({match_of(teases_[1], {})}));
    EXPECT_TRUE(panel_->page_panels().empty());
    EXPECT_EQ(panel_->shown_tease_match(), nullptr);
    // The banner constant is a string view, so its length is passed along and no terminating null
    // is relied on.
    EXPECT_EQ(panel_->banner_text(), QString::fromUtf8(BANNER_NO_SELECTED_TEASE.data(),
                                                       static_cast<qsizetype>(BANNER_NO_SELECTED_TEASE.size())));
    // A banner does not count as content, so there is nothing to scroll.
    EXPECT_EQ(panel_->scrollable_canvas().content_height(), 0);
}

// The page is far too long to lay out at once. Its height may therefore change as parts come into
// view, and the tests after each jump check that the pages and the scroll range have followed.
TEST_F(TextMatchesPanelTest, AHugePageShowsItsTextWhereverItIsScrolledTo) {
    abbreviate_.set(false);
    only_matching_.set(false);
    // Twenty megabytes: two million lines of words, then the last line.
    std::string text = "the cat came first\n";
    while (text.size() < (20U << 20)) text += "some words\n";
    // Ends the text without a line break, so the page's last line has letters to look for.
    text += "the last line";
    const Tease huge = tease_with_pages({text, "the second page"}, 9);
    make_panel();
    list_.set(make_tease_match_list({match_of(huge, {{0, {{4, 7}}}})}));
    selected_.set(0);
    settle();
    const auto& pages = panel_->page_panels();
    ASSERT_EQ(pages.size(), 2U);
    const auto expect_stacked = [&](const char* when) {
        EXPECT_EQ(pages[1]->top(), pages[0]->bottom() + 8) << when;
        EXPECT_EQ(panel_->scrollable_canvas().content_height(), pages[1]->bottom() + 4) << when;
    };
    expect_stacked("shown");
    // The page is taller than Qt lets any widget be, so it cannot be shown as a widget of its full
    // height.
    EXPECT_GT(pages[0]->bottom(), QWIDGETSIZE_MAX);
    // Shows that opening the page did not lay out all its lines.
    EXPECT_LE(pages[0]->text_layout().exact_piece_count(), 2U);

    // Whether the canvas shows text between two canvas ys.
    const auto shows_text = [&](int top, int bottom) {
        // Content positions are shifted into the view and limited to the image, so a range that is
        // out of view gives false. Twenty pixels are left out at either side, and a grey value
        // above 128 counts as text, which assumes light letters on a darker background.
        const QImage image = canvas().grab().toImage();
        for (int y = std::max(top - canvas().y_offset(), 0); y < std::min(bottom - canvas().y_offset(), image.height());
             ++y) {
            for (int x = 20; x < image.width() - 20; ++x) {
                if (qGray(image.pixel(x, y)) > 128) return true;
            }
        }
        return false;
    };
    const Bounds first = pages[0]->text_bounds();
    EXPECT_TRUE(shows_text(first.top(), first.top() + 16));

    // The end of the first page: laid out as it comes into view, the pages stacked anew.
    QScrollBar& bar = panel_->scrollable_canvas().scroll_bar();
    // Aims at the first page's end as it is known now, putting it halfway down the view so that
    // the start of the second page shows as well.
    bar.setValue(pages[0]->bottom() - canvas().height() / 2);
    expect_stacked("scrolled");
    // Read again after the jump, since laying out the end of the text may have changed the page's
    // height.
    const Bounds text_end = pages[0]->text_bounds();
    EXPECT_LT(text_end.bottom(), canvas().y_offset() + canvas().height());
    EXPECT_TRUE(shows_text(text_end.bottom() - 16, text_end.bottom()));
    EXPECT_TRUE(shows_text(pages[1]->text_bounds().top(), pages[1]->text_bounds().bottom()));

    // The End key shows the very end, however the heights settle on the way.
    click(Qt::LeftButton, canvas().y_offset() + 20);
    // The click before it gives the canvas the focus, without which the key would not arrive.
    QTest::keyClick(&canvas(), Qt::Key_End);
    expect_stacked("at the end");
    EXPECT_EQ(bar.value(), bar.maximum());
    // The view must end exactly where the content does. An offset worked out from heights known
    // before the jump would miss it if they changed.
    EXPECT_EQ(canvas().y_offset() + canvas().height(), panel_->scrollable_canvas().content_height());
    EXPECT_TRUE(shows_text(pages[1]->text_bounds().top(), pages[1]->text_bounds().bottom()));
    if (const QByteArray directory = qgetenv("TORVIX_SCREENSHOT_DIR"); !directory.isEmpty()) {
        panel_->grab().save(QString::fromLocal8Bit(directory) + "/text_matches_huge_page_end.png");
        // The picture of the end is taken first, while the view is still there; the other two move
        // the bar.
        bar.setValue(0);
        panel_->grab().save(QString::fromLocal8Bit(directory) + "/text_matches_huge_page.png");
        bar.setValue(bar.maximum() / 2);
        panel_->grab().save(QString::fromLocal8Bit(directory) + "/text_matches_huge_page_middle.png");
    }
}

}  // namespace
}  // namespace torvix
