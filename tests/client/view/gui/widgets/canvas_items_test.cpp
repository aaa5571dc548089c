/*
 * Checks the items placed on a StyledCanvas: rectangles, plain, highlighted and styled text,
 * images, and items painted by a callback. An item registers with the canvas on construction, can
 * be looked up there by its widget id, and reports bounds that have to agree with the canvas's own
 * bbox. Bounds are left, top, right and bottom, with right and bottom exclusive. Some tests grab
 * the 400 by 300 canvas and compare pixels, and the y offset chooses which part of the content is
 * seen.
 */
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QPainter>
#include <QTest>

#include "client/view/gui/widgets/canvas_image.hpp"
#include "client/view/gui/widgets/canvas_plain_text.hpp"
#include "client/view/gui/widgets/canvas_rectangle.hpp"
#include "client/view/gui/widgets/canvas_sequence_text.hpp"
#include "client/view/gui/widgets/canvas_styled_text.hpp"
#include "client/view/gui/widgets/styled_canvas.hpp"
#include "client/view/gui/widgets/styled_text.hpp"

namespace torvix {
namespace {

const QColor FORE(0xDD, 0xDD, 0xDD);
const QColor HIGHLIGHT_FORE(0xAA, 0xFF, 0xAA);
const QColor HIGHLIGHT_BACK(0x44, 0x66, 0x44);

SequenceTextStyle sequence_style(Padding padding = {1, 1, 1, 1}) {
    return SequenceTextStyle{QFont(), FORE, HIGHLIGHT_FORE, HIGHLIGHT_BACK, padding};
}

class CanvasItemsTest : public ::testing::Test {
protected:
    void SetUp() override { canvas.resize(400, 300); }
    StyledCanvas canvas;
};

TEST_F(CanvasItemsTest, RectangleTakesExactlyOneOfEachExtent) {
    struct Case {
        RectangleExtent horizontal;
        RectangleExtent vertical;
        const char* error;
    };
    // Each row breaks one axis only and leaves the other valid, so the message shows which axis
    // was refused. Giving both end and size is an error, as is giving neither.
    const Case cases[] = {
        {{10, 5}, {20, std::nullopt}, "Specify either 'right' or 'width', not both"},
        {{}, {20, std::nullopt}, "Must specify either 'right' or 'width'"},
        {{10, std::nullopt}, {20, 5}, "Specify either 'bottom' or 'height', not both"},
        {{std::nullopt, 5}, {}, "Must specify either 'bottom' or 'height'"},
    };
    for (const Case& c : cases) {
        try {
            CanvasRectangle rectangle(canvas, 0, 0, c.horizontal, c.vertical);
            ADD_FAILURE() << "no error for " << c.error;
        } catch (const CanvasRectangleError& error) {
            EXPECT_STREQ(error.what(), c.error);
        }
    }
    // A constructor that throws must not leave a half-made item on the canvas.
    EXPECT_EQ(canvas.item_count(), 0U);
}

TEST_F(CanvasItemsTest, RectangleMovesResizesAndChangesKeepingWhatIsOmitted) {
    CanvasRectangle rectangle(canvas, 10, 20, {.end = 50}, {.size = 5}, 1);
    EXPECT_EQ(rectangle.bounds(), Bounds(10, 20, 50, 25));
    rectangle.move_to(std::nullopt, 0);
    EXPECT_EQ(rectangle.bounds(), Bounds(10, 0, 50, 5));
    rectangle.resize(7, std::nullopt);
    EXPECT_EQ(rectangle.bounds(), Bounds(10, 0, 17, 5));
    rectangle.change(std::nullopt, std::nullopt, std::nullopt, 9);
    EXPECT_EQ(rectangle.bounds(), Bounds(10, 0, 17, 9));
    rectangle.move_to(std::nullopt, std::nullopt);
    EXPECT_EQ(canvas.bbox(rectangle.widget_id()), Bounds(10, 0, 17, 9));
}

TEST_F(CanvasItemsTest, PlainTextMovesItsOriginAndBoundsTogether) {
    CanvasPlainText text(canvas, 100, 50, "Title", CanvasTextOptions{.anchor = Anchor::N});
    const Bounds drawn = text.bounds();
    EXPECT_EQ(drawn.middle_x(), 100);
    EXPECT_EQ(drawn.top(), 50);
    text.move_to(40, std::nullopt);
    // Moving the origin from 100 to 40 shifts both side edges by -60; the omitted y leaves top and
    // bottom alone.
    EXPECT_EQ(text.bounds(), Bounds(drawn.left() - 60, 50, drawn.right() - 60, drawn.bottom()));
    EXPECT_EQ(canvas.bbox(text.widget_id()), text.bounds());
    text.destroy();
    EXPECT_FALSE(canvas.contains(text.widget_id()));
}

TEST_F(CanvasItemsTest, CentredSequenceTextStartsHalfItsWidthLeftOfTheOrigin) {
    CanvasSequenceText text(canvas, Point{200, 10}, "a match in the middle", TextAlign::CENTER, sequence_style(),
                            {{2, 7}});
    const int width = text.bounds().width();
    // The runs are measured one by one and then added, as they are separate items; measuring the
    // joined string could give another width through kerning or rounding.
    EXPECT_EQ(width, QFontMetrics(QFont()).horizontalAdvance("a ") + QFontMetrics(QFont()).horizontalAdvance("match") +
                         QFontMetrics(QFont()).horizontalAdvance(" in the middle"));
    EXPECT_EQ(text.bounds().left(), 200 - width / 2);
    EXPECT_EQ(text.bounds().height(), QFontMetrics(QFont()).lineSpacing());
    // Normal run, highlight rectangle, matched run, normal run.
    EXPECT_EQ(text.widget_ids().size(), 4U);
}

TEST_F(CanvasItemsTest, HighlightOfAMatchAtTheStartReachesOnePixelLeftOfTheOrigin) {
    CanvasSequenceText text(canvas, Point{50, 30}, "hit rest", TextAlign::LEFT, sequence_style(), {{0, 3}});
    // The match starts at 0, so no normal run comes before it; the three items are highlight,
    // match and rest, with the highlight at index 0.
    ASSERT_EQ(text.widget_ids().size(), 3U);
    const std::optional<Bounds> highlight = canvas.bbox(text.widget_ids()[0]);
    const int hit_width = QFontMetrics(QFont()).horizontalAdvance("hit");
    const int line = QFontMetrics(QFont()).lineSpacing();
    // One pixel of padding on each side moves the highlight's corner from (50, 30) to (49, 29),
    // while the text's own bounds below still start at 50.
    EXPECT_EQ(highlight, Bounds(49, 29, 50 + hit_width + 1, 30 + line + 1));
    EXPECT_EQ(text.bounds().left(), 50);

    text.move_to(0, 0);
    EXPECT_EQ(text.bounds().left(), 0);
    EXPECT_EQ(canvas.bbox(text.widget_ids()[0]), Bounds(-1, -1, hit_width + 1, line + 1));
    text.destroy();
    EXPECT_EQ(canvas.item_count(), 0U);
}

TEST_F(CanvasItemsTest, SequenceTextPaintsItsHighlightBehindTheMatch) {
    canvas.setStyleSheet("background: #333;");
    CanvasSequenceText text(canvas, Point{10, 10}, "xx MATCH xx", TextAlign::LEFT, sequence_style(Padding{}), {{3, 8}});
    const QImage image = canvas.grab().toImage();
    const int x_before = 10 + QFontMetrics(QFont()).horizontalAdvance("xx ");
    // x_before is where the match starts; one pixel to its right is in the highlight, and two to
    // its left is in the space before it.
    EXPECT_EQ(QColor(image.pixel(x_before + 1, 11)), HIGHLIGHT_BACK);
    EXPECT_NE(QColor(image.pixel(x_before - 2, 11)), HIGHLIGHT_BACK);
}

TEST_F(CanvasItemsTest, StyledTextFollowsItsLineCount) {
    auto* text = new StyledText(StyledTextOptions{.style = "Summary.Card.XText", .wrap = TextWrap::WORD});
    int height_changes = 0;
    CanvasStyledText item(canvas, *text, Point{5, 6}, 200, [&] { ++height_changes; });
    EXPECT_EQ(item.line_count(), 1);
    EXPECT_EQ(item.bounds().height(), text->line_height());
    text->setPlainText("one\ntwo\nthree");
    EXPECT_EQ(item.line_count(), 3);
    EXPECT_EQ(item.bounds(), Bounds(5, 6, 205, 6 + 3 * text->line_height()));
    EXPECT_EQ(text->geometry(), QRect(5, 6, 200, 3 * text->line_height()));
    // Going from one line to three is reported once, not once per line.
    EXPECT_EQ(height_changes, 1);

    item.move_to(std::nullopt, 20);
    EXPECT_EQ(text->geometry().topLeft(), QPoint(5, 20));
    // After destroy the item stops following, but the text widget still exists and can be edited,
    // so the count stays at 1.
    item.destroy();
    text->setPlainText("a\nb\nc\nd");
    EXPECT_EQ(height_changes, 1);
}

TEST_F(CanvasItemsTest, ImageKeepsItsPixmapAndBounds) {
    QPixmap pixmap(30, 20);
    pixmap.fill(Qt::red);
    const CanvasImage image(canvas, pixmap, 100, 100, CanvasImageOptions{.anchor = Anchor::CENTER});
    EXPECT_EQ(image.bounds(), Bounds(85, 90, 115, 110));
    EXPECT_EQ(canvas.grab().toImage().pixelColor(100, 100), QColor(Qt::red));
}

TEST_F(CanvasItemsTest, OnlyItemsMeetingTheViewArePainted) {
    const WidgetId above = canvas.create_rectangle(Bounds(0, -20, 10, 0), {});
    const WidgetId inside = canvas.create_rectangle(Bounds(0, 0, 10, 10), {});
    const WidgetId below = canvas.create_rectangle(Bounds(0, 300, 10, 320), {});
    // The view covers 0 to 300; the neighbours end at 0 and start at 300, and merely touching an
    // edge does not count as in view.
    EXPECT_EQ(canvas.items_in_view(), (std::vector<WidgetId>{inside}));
    canvas.set_y_offset(15);
    EXPECT_EQ(canvas.items_in_view(), (std::vector<WidgetId>{below}));
    // The view is now -15 to 285, which meets -20 to 0 and 0 to 10 but not 300 to 320.
    canvas.set_y_offset(-15);
    EXPECT_EQ(canvas.items_in_view(), (std::vector<WidgetId>{above, inside}));
}

TEST_F(CanvasItemsTest, APaintedItemDrawsOnlyItsPartInViewFromItsOwnCorner) {
    std::vector<QRect> asked;
    // Taller than any widget may be.
    const WidgetId id =
        canvas.create_painted(Bounds(10, 50, 110, 50 + 20'000'000), [&](QPainter& painter, const QRect& area) {
            asked.push_back(area);
            painter.fillRect(area, Qt::green);
            painter.fillRect(QRect(0, area.top(), 5, 5), Qt::red);
        });
    canvas.set_y_offset(10'000'000);
    const QImage image = canvas.grab().toImage();
    ASSERT_FALSE(asked.empty());
    // The callback gets the area relative to the item's corner: view top 10,000,000 less item top
    // 50. Only 300 of the 20 million rows are asked for.
    EXPECT_EQ(asked.back(), QRect(0, 10'000'000 - 50, 100, 300));
    EXPECT_EQ(image.pixelColor(12, 2), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(60, 150), QColor(Qt::green));
    EXPECT_NE(image.pixelColor(5, 150), QColor(Qt::green));

    // Moved and given new bounds, it is asked for its new part.
    canvas.move_item(id, 0, 100);
    canvas.set_painted_bounds(id, Bounds(20, canvas.bbox(id)->top(), 70, canvas.bbox(id)->top() + 10'000'100));
    EXPECT_EQ(canvas.bbox(id), Bounds(20, 150, 70, 10'000'250));
    asked.clear();
    (void)canvas.grab();
    ASSERT_FALSE(asked.empty());
    // The item now starts at 150 and ends at 10,000,250, so just 250 rows of the view are left to
    // paint.
    EXPECT_EQ(asked.back(), QRect(0, 10'000'000 - 150, 50, 250));
    canvas.delete_item(id);
    asked.clear();
    (void)canvas.grab();
    EXPECT_TRUE(asked.empty());
}

}  // namespace
}  // namespace torvix
