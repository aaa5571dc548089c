/*
 * Checks the geometry, abbreviation, highlighting and height reports of PageTextPanel on a real
 * canvas. A test builds a tease, a match over it and then a panel through make_panel, whose
 * callback appends the page index it receives to height_changes_. Where reports are counted, that
 * list is cleared just before the step under test. Bounds and text are read from the panel, while
 * drawn colours are read from pixels of the grabbed canvas, which must be shown first.
 */
#include "client/view/gui/panels/page_text_panel.hpp"

#include <gtest/gtest.h>

#include <QApplication>

#include "client/view/gui/panels/text_matches_test_support.hpp"
#include "client/view/gui/theme.hpp"

namespace torvix {
namespace {

using text_matches_test::match_of;
using text_matches_test::tease_with_pages;

// One run of the shown text with the background colour it was given (empty when none).
struct TextRun {
    QString text;
    QString background;

    friend bool operator==(const TextRun&, const TextRun&) = default;
};

// googletest prints values through this operator when a comparison fails, so a run reads as
// [cat|#446644].
std::ostream& operator<<(std::ostream& out, const TextRun& run) {
    return out << "[" << run.text.toStdString() << "|" << run.background.toStdString() << "]";
}

// The runs of the shown text whose background is set, in text order.
std::vector<TextRun> marked_runs(const LazyTextLayout& text) {
    std::vector<TextRun> runs;
    for (const FormatSpan& span : text.spans()) {
        const QTextCharFormat& format = text.format(span.format);
        // Plain text has no background brush and is skipped, so the expected lists name only
        // highlights and ellipses.
        if (!format.hasProperty(QTextFormat::BackgroundBrush)) continue;
        // Span ends are byte offsets into UTF-8 text, so the substring is cut before it is
        // converted: "…" is one character but three bytes. QColor::name gives lower case, hence
        // the conversion to match the expected constants.
        runs.push_back({QString::fromUtf8(text.text().substr(span.begin, span.end - span.begin)),
                        format.background().color().name().toUpper()});
    }
    return runs;
}

class PageTextPanelTest : public ::testing::Test {
protected:
    // Runs once before the suite's first test, so the panels are made with the theme's styles
    // already in place.
    static void SetUpTestSuite() { configure_theme_styles(*qApp); }

    PageTextPanelTest() { canvas_.resize(400, 600); }

    // The defaults put the panel at top 10 with width 300, and its left edge is fixed at 4, so it
    // spans 4 to 304 across. A page index out of range throws from at().
    std::unique_ptr<PageTextPanel> make_panel(const TeaseMatch& match, int page_index, bool abbreviate,
                                              bool show_page_ref, int top = 10, int width = 300) {
        const TeasePage& page = match.tease().list_of_pages().at(static_cast<std::size_t>(page_index));
        return std::make_unique<PageTextPanel>(page_index, page, match.list_of_field_matches(), abbreviate,
                                               show_page_ref, canvas_, 4, top, width, to_qfont(Font::NORMAL),
                                               [this](int position) { height_changes_.push_back(position); });
    }

    StyledCanvas canvas_;
    // Page indices reported by the callback, oldest first; the length tells how often a height
    // change was reported.
    std::vector<int> height_changes_;
};

TEST_F(PageTextPanelTest, ItemsLieInsideThePanelWithOrWithoutThePageName) {
    const Tease tease = tease_with_pages({"the cat sat on the mat"});
    const TeaseMatch match = match_of(tease, {});
    struct Case {
        bool show_page_ref;
        int text_top;
    };
    // The text starts at the panel's top 10 plus a margin of 6, which is 16. With the page name, a
    // bar of 20 and a gap of 2 come first, which gives 38.
    for (const Case c : {Case{false, 16}, Case{true, 38}}) {
        height_changes_.clear();
        const auto panel = make_panel(match, 0, false, c.show_page_ref);
        const int text_height = panel->text_layout().height();
        EXPECT_GT(text_height, 0);
        EXPECT_EQ(panel->top(), 10);
        EXPECT_EQ(panel->background_bounds().left(), 4);
        EXPECT_EQ(panel->background_bounds().right(), 304);
        // The background is 6 inside the panel on both sides, so 4 to 304 becomes 10 to 298. The
        // text is a further 4 inside that, from 14 to 294. Below the text come 4 of padding and 6
        // of margin.
        EXPECT_EQ(panel->text_background_bounds(), Bounds(10, c.text_top, 298, c.text_top + text_height + 4));
        EXPECT_EQ(panel->bottom(), c.text_top + text_height + 4 + 6);
        EXPECT_EQ(panel->text_bounds(), Bounds(14, c.text_top, 294, c.text_top + text_height));
        EXPECT_EQ(panel->shows_page_ref(), c.show_page_ref);
        if (c.show_page_ref) {
            EXPECT_EQ(panel->page_name_background_bounds(), Bounds(10, 16, 298, 36));
        } else {
            EXPECT_EQ(panel->page_name_background_bounds(), std::nullopt);
        }
        // The first fit of the text is a height change of its own, which stacks the panels.
        EXPECT_EQ(height_changes_, std::vector<int>{0});
    }
}

TEST_F(PageTextPanelTest, TextIsHighlightedWholeOrAbbreviatedAroundTheMatches) {
    const std::string long_run(100, 'x');
    // A stretch of 100 characters shrinks to 40 + 1 + 39, which is 80 characters.
    std::string no_match_expected = std::string(40, 'x') + "…" + std::string(39, 'x');
    const QString highlight = "#446644";
    const QString ellipsis = "#992299";
    struct Case {
        const char* name;
        std::string text;
        std::vector<Indices> spans;
        bool abbreviate;
        std::string shown;
        std::vector<TextRun> runs;
    };
    // Spans are offsets into the full text, not the shown one. In the fourth case "dog" starts at
    // 3 + 100 = 103, though it is shown right after the shortened gap. Matched text doesn't count
    // towards the cut, so 120 matched characters stay whole.
    const std::vector<Case> cases{
        {"whole text, two matches",
         "the cat sat on the mat",
         {{4, 7}, {19, 22}},
         false,
         "the cat sat on the mat",
         {{"cat", highlight}, {"mat", highlight}}},
        {"short text is never cut",
         "the cat sat on the mat",
         {{4, 7}},
         true,
         "the cat sat on the mat",
         {{"cat", highlight}}},
        {"no match: first 40, ellipsis, last 39", long_run, {}, true, no_match_expected, {{"…", ellipsis}}},
        {"long text between matches keeps 40 and 39",
         "cat" + long_run + "dog",
         {{0, 3}, {103, 106}},
         true,
         "cat" + std::string(40, 'x') + "…" + std::string(39, 'x') + "dog",
         {{"cat", highlight}, {"…", ellipsis}, {"dog", highlight}}},
        {"long matches are never cut",
         std::string(120, 'y'),
         {{0, 120}},
         true,
         std::string(120, 'y'),
         {{QString(120, 'y'), highlight}}},
        {"not abbreviated: long text whole", "cat" + long_run, {{0, 3}}, false, "cat" + long_run, {{"cat", highlight}}},
    };
    for (const Case& c : cases) {
        const Tease tease = tease_with_pages({c.text});
        const TeaseMatch match = match_of(tease, {{0, c.spans}});
        const auto panel = make_panel(match, 0, c.abbreviate, false);
        EXPECT_EQ(panel->text_layout().text(), c.shown) << c.name;
        EXPECT_EQ(marked_runs(panel->text_layout()), c.runs) << c.name;
    }
}

TEST_F(PageTextPanelTest, SwitchingAbbreviationRefillsAndRefitsTheText) {
    std::string text;
    // Gives 410 characters, of which only "word0" is matched, so the 405 after it are long enough
    // to be cut.
    for (int i = 0; i < 60; ++i) text += "word" + std::to_string(i) + " ";
    const Tease tease = tease_with_pages({text});
    const TeaseMatch match = match_of(tease, {{0, {{0, 5}}}});
    const auto panel = make_panel(match, 0, false, false);
    const int full_bottom = panel->bottom();
    // Drops the report made while the panel was built, so that each switch below accounts for
    // exactly one entry.
    height_changes_.clear();

    panel->set_abbreviate_text(true);
    EXPECT_NE(panel->text_layout().text().find("…"), std::string_view::npos);
    EXPECT_LT(panel->bottom(), full_bottom);
    EXPECT_EQ(height_changes_, std::vector<int>{0});

    panel->set_abbreviate_text(false);
    EXPECT_EQ(panel->text_layout().text(), text);
    EXPECT_EQ(panel->bottom(), full_bottom);
    // The list isn't cleared between the switches, so the second entry belongs to the switch back
    // to the full text.
    EXPECT_EQ(height_changes_, (std::vector<int>{0, 0}));
}

TEST_F(PageTextPanelTest, PageNameBarPushesTheTextDownAndReportsTheHeightChange) {
    const Tease tease = tease_with_pages({"a", "the cat sat on the mat"});
    const TeaseMatch match = match_of(tease, {});
    // Uses the second page, so the reported 1 shows that the callback passes the panel's page
    // index and not a constant 0.
    const auto panel = make_panel(match, 1, false, false);
    const int bottom = panel->bottom();
    const Bounds text_bounds = panel->text_bounds();
    height_changes_.clear();

    panel->set_show_page_ref(true);
    // The bar's height of 20 and the gap of 2 move the text and the bottom by 22, while the text
    // keeps its own height.
    EXPECT_EQ(panel->bottom(), bottom + 22);
    EXPECT_EQ(panel->text_bounds(),
              Bounds(text_bounds.left(), text_bounds.top() + 22, text_bounds.right(), text_bounds.bottom() + 22));
    EXPECT_EQ(height_changes_, std::vector<int>{1});

    panel->set_show_page_ref(false);
    EXPECT_EQ(panel->bottom(), bottom);
    EXPECT_EQ(panel->text_bounds(), text_bounds);
    EXPECT_EQ(height_changes_, (std::vector<int>{1, 1}));
}

TEST_F(PageTextPanelTest, MovingResizingSelectingAndDestroying) {
    // Taken before the panel exists, so that the count after destroy() shows whether its items
    // have left the canvas.
    const std::size_t items_before = canvas_.item_count();
    std::string text;
    for (int i = 0; i < 40; ++i) text += "word ";
    const Tease tease = tease_with_pages({text});
    const TeaseMatch match = match_of(tease, {});
    const auto panel = make_panel(match, 0, false, true);
    EXPECT_EQ(canvas_.item_count(), items_before + 5);

    // Moving keeps every item's offset from the panel's top.
    const Bounds text_background = panel->text_background_bounds();
    const Bounds text_bounds = panel->text_bounds();
    const int height = panel->bottom() - panel->top();
    panel->set_top(110);
    EXPECT_EQ(panel->top(), 110);
    EXPECT_EQ(panel->bottom() - panel->top(), height);
    // The top went from 10 to 110, so the parts move by 100; the page name bar keeps its margin
    // and lands at 110 + 6.
    EXPECT_EQ(panel->text_background_bounds().top(), text_background.top() + 100);
    EXPECT_EQ(panel->page_name_background_bounds()->top(), 116);
    EXPECT_EQ(panel->text_bounds(),
              Bounds(text_bounds.left(), text_bounds.top() + 100, text_bounds.right(), text_bounds.bottom() + 100));

    // A narrower panel wraps the text onto more lines.
    height_changes_.clear();
    panel->set_width(150);
    EXPECT_EQ(panel->background_bounds().width(), 150);
    // Margins of 6 on each side leave 138 of 150, and padding of 4 on each side leaves 130 for the
    // text.
    EXPECT_EQ(panel->text_background_bounds().width(), 138);
    EXPECT_EQ(panel->page_name_background_bounds()->width(), 138);
    EXPECT_EQ(panel->text_bounds().width(), 130);
    EXPECT_GT(panel->bottom() - panel->top(), height);
    EXPECT_EQ(height_changes_, std::vector<int>{0});

    panel->select();
    EXPECT_TRUE(panel->is_selected());
    canvas_.show();
    QApplication::processEvents();
    // The panel's left edge is at 4 and the text background starts at 10, so x = 5 falls in the
    // margin. With y only 2 below the top, the pixel shows the panel's own background and not the
    // text or the page name.
    const auto background_at = [&](int y) { return canvas_.grab().toImage().pixelColor(5, y).name().toUpper(); };
    EXPECT_EQ(background_at(panel->top() + 2), "#DDDD00");
    panel->deselect();
    EXPECT_EQ(background_at(panel->top() + 2), "#888888");

    panel->destroy();
    EXPECT_EQ(canvas_.item_count(), items_before);
}

TEST_F(PageTextPanelTest, APageOfManyMegabytesShowsItsStartAtOnceAndIsTallerThanAWindowCanBe) {
    // Two megabytes of short lines: over a million lines, past the tallest window.
    std::string text = "the cat sat on the mat\n";
    while (text.size() < (2U << 20)) text += "a\n";
    const Tease tease = tease_with_pages({text});
    const TeaseMatch match = match_of(tease, {{0, {{4, 7}}}});
    // The canvas hasn't been shown yet, so the layout counts below describe the panel before a
    // first paint.
    const auto panel = make_panel(match, 0, false, false);
    const LazyTextLayout& layout = panel->text_layout();
    // Only what the canvas shows is laid out; the rest is estimated.
    EXPECT_LE(layout.exact_piece_count(), 1U);
    EXPECT_GT(layout.piece_count(), 100U);
    EXPECT_GT(panel->text_bounds().height(), QWIDGETSIZE_MAX);
    EXPECT_EQ(panel->text_bounds().height(), layout.height());
    EXPECT_EQ(panel->bottom(), panel->text_bounds().bottom() + 4 + 6);

    canvas_.show();
    QApplication::processEvents();
    const QImage image = canvas_.grab().toImage();
    // A strip of 16 pixels at the top of the text, where "cat" from the first line should be
    // drawn.
    const Bounds first_line(panel->text_bounds().left(), panel->text_bounds().top(), panel->text_bounds().right(),
                            panel->text_bounds().top() + 16);
    bool highlighted = false;
    bool text_drawn = false;
    for (int y = first_line.top(); y < first_line.bottom(); ++y) {
        for (int x = first_line.left(); x < first_line.right(); ++x) {
            highlighted = highlighted || image.pixelColor(x, y).name().toUpper() == "#446644";
            // The highlight #446644 has a grey value of 85, so it can't pass the threshold of 128;
            // only lighter pixels count as text.
            text_drawn = text_drawn || qGray(image.pixel(x, y)) > 128;
        }
    }
    EXPECT_TRUE(highlighted);
    EXPECT_TRUE(text_drawn);
}

}  // namespace
}  // namespace torvix
