/*
 * Drives shown widgets with synthetic wheel, mouse and key events and reads the canvas offset back
 * to pin down how scrolling behaves. The fixture gives its tests a newly exposed 300 x 200 canvas
 * and records the sizes it reports; two tests go without it, one feeding bare numbers to the wheel
 * arithmetic and one laying out a grid in a scrolling frame. Where an offset depends on the view,
 * it is worked out from the canvas height at run time. After a resize, events must be processed
 * before anything is measured.
 */
#include <gtest/gtest.h>

#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <vector>

#include "client/view/gui/widgets/focus_mark.hpp"
#include "client/view/gui/widgets/scrollable_canvas.hpp"
#include "client/view/gui/widgets/scrollable_frame.hpp"
#include "client/view/gui/widgets/styled_canvas.hpp"

namespace torvix {
namespace {

// Turns the wheel once over a widget as the platform delivers it: to the widget, then up its
// parents until one takes it (Qt propagates only spontaneous wheel events, not sent ones).
void turn_wheel(QWidget& widget, int delta, Qt::KeyboardModifiers modifiers = {}) {
    // The point is fixed once in global coordinates, so every parent sees the same spot in its own
    // coordinates. Each receiver gets a new event, as a reused one would carry the previous
    // receiver's position and accepted state.
    const QPointF global = widget.mapToGlobal(QPointF(5, 5));
    for (QWidget* receiver = &widget; receiver != nullptr; receiver = receiver->parentWidget()) {
        QWheelEvent event(receiver->mapFromGlobal(global), global, QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(receiver, &event);
        if (event.isAccepted()) return;
    }
}

class ScrollableCanvasTest : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so the tests may rely on a
    // visible, laid-out canvas.
    void SetUp() override {
        scrollable.resize(300, 200);
        scrollable.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&scrollable));
    }
    // Must stay declared before the widget: members are built in this order and destroyed in
    // reverse, so the vector exists for as long as the callback can push into it.
    std::vector<Size> reported;
    ScrollableCanvas scrollable{[this](const Size& size) { reported.push_back(size); }};
};

TEST_F(ScrollableCanvasTest, WheelNotchScrollsATenthOfTheViewAndTenTimesWithControl) {
    const int visible = scrollable.canvas().height();
    const int unit = visible / 10;
    ASSERT_GE(unit, 10);
    // The content exceeds the view by exactly 60 units. That leaves room for the deepest step
    // below, 13 units, and gives the jump of 1000 units a known end to stop at.
    scrollable.set_content_height(visible + 60 * unit);
    EXPECT_EQ(scrollable.scroll_unit(), unit);
    EXPECT_EQ(scrollable.scroll_bar().singleStep(), unit);
    struct Step {
        int delta;
        Qt::KeyboardModifiers modifiers;
        // Offset reached after the step, in eighths of a unit so that half units stay whole
        // numbers: 84 means 10.5 units, or 84 * 20 / 8 = 210 pixels for a unit of 20.
        int expected_units_times_8;
    };
    // The steps build on each other, so their order matters. A notch down gives 8, a notch with
    // Control adds ten units for 88, and a notch up goes back to 80.
    const Step steps[] = {
        {-120, {}, 8},
        {-120, Qt::ControlModifier, 88},
        {120, {}, 80},
        {0, {}, 80},
        // A wheel of finer steps adds its parts of a notch up: four eighths make half a unit.
        {-60, {}, 84},
        {-60, {}, 88},
        {-240, {}, 104},
        {120, Qt::ControlModifier, 24},
        {360, {}, 0},  // stops at the top
    };
    for (const Step& step : steps) {
        turn_wheel(scrollable.canvas(), step.delta, step.modifiers);
        EXPECT_EQ(scrollable.canvas().y_offset(), step.expected_units_times_8 * unit / 8) << step.delta;
    }
    scrollable.scroll_units(1000);
    EXPECT_EQ(scrollable.canvas().y_offset(), 60 * unit);
    scrollable.reset_scroll();
    EXPECT_EQ(scrollable.canvas().y_offset(), 0);

    // The unit follows the view's height.
    scrollable.resize(300, 400);
    QApplication::processEvents();
    const int taller_unit = scrollable.canvas().height() / 10;
    // The unit has to differ from the old one, or the last check would also pass with a unit that
    // was never updated.
    ASSERT_GT(taller_unit, unit);
    turn_wheel(scrollable.canvas(), -120);
    EXPECT_EQ(scrollable.canvas().y_offset(), taller_unit);
}

// A notch is 120 and the unit is 60 pixels, so one count of delta is worth half a pixel. Fractions
// are held until they fill a pixel: four turns of -1 give 2 pixels, where cutting each one off by
// itself would give 0.
TEST(ScrollableWheel, PartsOfANotchAddUpAndATurnBackStartsAfresh) {
    struct Case {
        std::vector<int> deltas;
        bool control;
        int expected_pixels;
    };
    // Turning down is negative as a delta but positive in pixels. In {-7, 7} each turn is worth
    // 3.5 pixels: 3 go down, the half is dropped at the turn, and 3 come back, which ends at 0.
    const std::vector<Case> cases{
        {{-120}, false, 60},
        {{120}, false, -60},
        {{-120}, true, 600},
        {{-1, -1, -1, -1}, false, 2},
        {{-15, -15}, false, 15},
        {{-7, 7}, false, 0},
        // Three eighths down leave a rest that an eighth up does not pay back.
        {{-3, 1}, false, 1},
        {{-120, -120}, true, 1200},
        {{0}, false, 0},
    };
    for (const Case& c : cases) {
        // A new wheel for each case, since a fraction held from one case would shift the next.
        ScrollableWheel wheel;
        int pixels = 0;
        for (const int delta : c.deltas) pixels += wheel.pixels(delta, c.control, 60);
        EXPECT_EQ(pixels, c.expected_pixels) << c.deltas.size() << " " << c.deltas.front();
    }
}

TEST_F(ScrollableCanvasTest, FocusedCanvasScrollsWithTheArrowAndPageKeys) {
    scrollable.accept_focus(true);
    const int visible = scrollable.canvas().height();
    // Three views of content leave a largest offset of two views, which is where End lands and
    // where a further PageDown stays.
    scrollable.set_content_height(visible * 3);
    StyledCanvas& canvas = scrollable.canvas();
    QTest::mouseClick(&canvas, Qt::LeftButton, {}, QPoint(10, 10));
    ASSERT_TRUE(canvas.hasFocus());
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int expected_offset;
    };
    // Each step starts where the last one left the view. Control makes no difference to Home and
    // End, nor the keypad flag to PageDown, while Shift keeps Down from scrolling.
    const Step steps[] = {
        {Qt::Key_Down, {}, visible / 10},
        {Qt::Key_PageDown, {}, visible / 10 + visible},
        {Qt::Key_Up, {}, visible},
        {Qt::Key_End, {}, 2 * visible},
        {Qt::Key_PageDown, {}, 2 * visible},
        {Qt::Key_PageUp, {}, visible},
        {Qt::Key_Home, {}, 0},
        {Qt::Key_Up, {}, 0},
        {Qt::Key_End, Qt::ControlModifier, 2 * visible},
        {Qt::Key_Home, Qt::ControlModifier, 0},
        {Qt::Key_PageDown, Qt::KeypadModifier, visible},
        // Other keys and modified arrows leave the view alone.
        {Qt::Key_Down, Qt::ShiftModifier, visible},
        {Qt::Key_Left, {}, visible},
    };
    for (const Step& step : steps) {
        QTest::keyClick(&canvas, step.key, step.modifiers);
        EXPECT_EQ(canvas.y_offset(), step.expected_offset) << QKeySequence(step.key).toString().toStdString();
    }
}

TEST_F(ScrollableCanvasTest, FocusIsMarkedAtTheCanvasEdgesOnlyWhileItIsThere) {
    // A second focus target: it holds the focus first, so that the canvas starts without it, and
    // takes it away again later. At 4 x 4 pixels in the corner it covers neither the clicked point
    // nor the sampled pixels.
    auto* other = new QLabel("other", &scrollable);
    other->setFocusPolicy(Qt::StrongFocus);
    other->setGeometry(0, 0, 4, 4);
    other->show();
    other->setFocus();
    // With false the canvas still takes the focus on a click but does not scroll by keys, which
    // the PageDown further down relies on.
    scrollable.accept_focus(false);
    StyledCanvas& canvas = scrollable.canvas();
    auto* mark = scrollable.findChild<FocusMark*>();
    ASSERT_NE(mark, nullptr);
    EXPECT_FALSE(mark->isVisible());

    QTest::mouseClick(&canvas, Qt::LeftButton, {}, QPoint(30, 30));
    ASSERT_TRUE(canvas.hasFocus());
    EXPECT_TRUE(mark->isVisible());
    EXPECT_EQ(mark->geometry(), canvas.geometry());
    // Grabbing renders the widget together with its children, so a mark lying over the canvas is
    // part of the picture.
    const QImage image = scrollable.grab().toImage();
    const QPoint corner = canvas.geometry().topLeft();
    const QString mark_colour = FocusMark::colour().name();
    EXPECT_EQ(image.pixelColor(corner + QPoint(1, canvas.height() / 2)).name(), mark_colour);
    EXPECT_EQ(image.pixelColor(corner + QPoint(canvas.width() / 2, canvas.height() - 1)).name(), mark_colour);
    // Only the edges: the inside shows the canvas.
    EXPECT_NE(image.pixelColor(corner + QPoint(canvas.width() / 2, canvas.height() / 2)).name(), mark_colour);
    // Without scroll keys the keys are left to the owner.
    scrollable.set_content_height(canvas.height() * 3);
    QTest::keyClick(&canvas, Qt::Key_PageDown);
    EXPECT_EQ(canvas.y_offset(), 0);

    other->setFocus();
    EXPECT_FALSE(mark->isVisible());
    // The size changes while the mark is hidden. Once the focus returns, the mark must fit the new
    // canvas, not the one it was last shown on.
    scrollable.resize(260, 180);
    QApplication::processEvents();
    canvas.setFocus();
    EXPECT_TRUE(mark->isVisible());
    EXPECT_EQ(mark->geometry(), canvas.geometry());
}

TEST_F(ScrollableCanvasTest, NothingScrollsWhileEverythingIsVisible) {
    // Content exactly as high as the view leaves no range to scroll, so wheel, Control wheel and a
    // page step on the bar must all end at 0.
    scrollable.set_content_height(scrollable.canvas().height());
    turn_wheel(scrollable.canvas(), -120);
    turn_wheel(scrollable.canvas(), -120, Qt::ControlModifier);
    scrollable.scroll_bar().triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(scrollable.canvas().y_offset(), 0);
}

TEST_F(ScrollableCanvasTest, ReportsEachNewCanvasSizeOnce) {
    ASSERT_FALSE(reported.empty());
    const Size first{scrollable.canvas().width(), scrollable.canvas().height()};
    EXPECT_EQ(reported.back(), first);
    // Counted from here because showing the window may already have caused several reports. The 20
    // pixels of extra width must then add exactly one.
    const std::size_t count = reported.size();
    scrollable.resize(320, 200);
    QApplication::processEvents();
    ASSERT_EQ(reported.size(), count + 1);
    EXPECT_EQ(reported.back().width, first.width + 20);
}

TEST_F(ScrollableCanvasTest, EventPositionsTurnIntoContentCoordinates) {
    scrollable.set_content_height(1000);
    scrollable.scroll_units(2);
    StyledCanvas& canvas = scrollable.canvas();
    const int offset = canvas.y_offset();
    ASSERT_GT(offset, 0);
    auto* embedded = new QLabel("embedded");
    // The window is placed in content coordinates, so with the view scrolled by the offset it
    // shows up at y 40.
    canvas.create_window(30, offset + 40, *embedded, 80, 20);
    EXPECT_EQ(get_canvas_event_relative_coord(canvas, canvas, QPoint(5, 6)), QPoint(5, 6 + offset));
    // The event position is added to the window's place: 30 + 5 = 35 across and offset + 40 + 6
    // down.
    EXPECT_EQ(get_canvas_event_relative_coord(canvas, *embedded, QPoint(5, 6)), QPoint(35, 46 + offset));
}

TEST_F(ScrollableCanvasTest, ReleasedWindowOutlivesItsItemAndCanBeEmbeddedAgain) {
    StyledCanvas& canvas = scrollable.canvas();
    auto* embedded = new QLabel("embedded");
    const WidgetId first = canvas.create_window(10, 20, *embedded, 80, 20);
    const WidgetId rectangle = canvas.create_rectangle(Bounds(0, 0, 5, 5), {});
    // Only window items can be released; for another kind the call returns null and the item
    // stays.
    EXPECT_EQ(canvas.release_window(rectangle), nullptr);
    EXPECT_TRUE(canvas.contains(rectangle));

    // Releasing removes the item but keeps the widget alive as a hidden child of the canvas. The
    // QPointer would turn null if the widget were destroyed while events are processed.
    const QPointer<QWidget> released = canvas.release_window(first);
    QApplication::processEvents();
    ASSERT_EQ(released, embedded);
    EXPECT_FALSE(canvas.contains(first));
    EXPECT_EQ(released->parentWidget(), &canvas);
    EXPECT_TRUE(released->isHidden());
    EXPECT_EQ(canvas.release_window(first), nullptr);

    const WidgetId second = canvas.create_window(10, 40, *released, 80, 20);
    EXPECT_FALSE(released->isHidden());
    EXPECT_EQ(released->geometry(), QRect(10, 40 - canvas.y_offset(), 80, 20));
    canvas.delete_item(second);
    QApplication::processEvents();
    // Processing events leaves deferred deletions in the queue, so they are sent explicitly.
    // Unlike a release, deleting the item destroys the widget with it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(released.isNull());
}

TEST(ScrollableFrame, ContentTakesTheCanvasWidthAndItsLaidOutHeightScrolls) {
    ScrollableFrame frame;
    auto* grid = new QGridLayout(&frame.content_frame());
    std::vector<QLabel*> labels;
    for (int row = 0; row < 30; ++row) {
        labels.push_back(new QLabel(QString("row %1").arg(row)));
        grid->addWidget(labels.back(), row, 0);
    }
    frame.top_frame().resize(250, 150);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    // Lets the layout settle, as the width and height checks compare finished geometry.
    QApplication::processEvents();

    EXPECT_EQ(frame.content_frame().width(), frame.canvas().width());
    EXPECT_EQ(frame.content_height(), grid->totalSizeHint().height());
    EXPECT_GT(frame.content_height(), frame.canvas().height());

    // A wheel over a child label the label does not use reaches the canvas.
    turn_wheel(*labels[3], -120);
    const int unit = frame.canvas().height() / 10;
    EXPECT_EQ(frame.canvas().y_offset(), unit);
    // Scrolling down moves the content frame up inside the canvas, hence the negative y.
    EXPECT_EQ(frame.content_frame().y(), -unit);

    // More rows make the scrollable height grow.
    const int before = frame.content_height();
    // Row 30 follows rows 0 to 29. The height has to follow a row added after the frame was shown,
    // without any call to the frame.
    grid->addWidget(new QLabel("late"), 30, 0);
    QApplication::processEvents();
    EXPECT_GT(frame.content_height(), before);

    frame.reset_scroll();
    EXPECT_EQ(frame.content_frame().y(), 0);
}

}  // namespace
}  // namespace torvix
