#include <gtest/gtest.h>

#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include "client/view/gui/widgets/scrollable_canvas.hpp"
#include "client/view/gui/widgets/scrollable_frame.hpp"
#include "client/view/gui/widgets/styled_canvas.hpp"

namespace torvix {
namespace {

// Turns the wheel once over a widget as the platform delivers it: to the widget, then up its
// parents until one takes it (Qt propagates only spontaneous wheel events, not sent ones).
void turn_wheel(QWidget& widget, int delta, Qt::KeyboardModifiers modifiers = {}) {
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
    void SetUp() override {
        scrollable.resize(300, 200);
        scrollable.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&scrollable));
    }
    std::vector<Size> reported;
    ScrollableCanvas scrollable{[this](const Size& size) { reported.push_back(size); }};
};

TEST_F(ScrollableCanvasTest, WheelScrollsByATenthOfTheViewAndTenTimesWithControl) {
    const int visible = scrollable.canvas().height();
    scrollable.set_content_height(visible * 5);
    const int unit = visible / 10;
    struct Step {
        int delta;
        Qt::KeyboardModifiers modifiers;
        int expected_offset;
    };
    const Step steps[] = {
        {-120, {}, unit},   {-120, Qt::ControlModifier, 11 * unit}, {120, {}, 10 * unit},
        {0, {}, 10 * unit}, {120, Qt::ControlModifier, 0},          {120, {}, 0},  // already at the top
    };
    for (const Step& step : steps) {
        turn_wheel(scrollable.canvas(), step.delta, step.modifiers);
        EXPECT_EQ(scrollable.canvas().y_offset(), step.expected_offset) << step.delta;
    }
    scrollable.scroll_units(1000);
    EXPECT_EQ(scrollable.canvas().y_offset(), visible * 4);
    scrollable.reset_scroll();
    EXPECT_EQ(scrollable.canvas().y_offset(), 0);
}

TEST_F(ScrollableCanvasTest, NothingScrollsWhileEverythingIsVisible) {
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
    canvas.create_window(30, offset + 40, *embedded, 80, 20);
    EXPECT_EQ(get_canvas_event_relative_coord(canvas, canvas, QPoint(5, 6)), QPoint(5, 6 + offset));
    EXPECT_EQ(get_canvas_event_relative_coord(canvas, *embedded, QPoint(5, 6)), QPoint(35, 46 + offset));
}

TEST_F(ScrollableCanvasTest, ReleasedWindowOutlivesItsItemAndCanBeEmbeddedAgain) {
    StyledCanvas& canvas = scrollable.canvas();
    auto* embedded = new QLabel("embedded");
    const WidgetId first = canvas.create_window(10, 20, *embedded, 80, 20);
    const WidgetId rectangle = canvas.create_rectangle(Bounds(0, 0, 5, 5), {});
    EXPECT_EQ(canvas.release_window(rectangle), nullptr);
    EXPECT_TRUE(canvas.contains(rectangle));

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
    QApplication::processEvents();

    EXPECT_EQ(frame.content_frame().width(), frame.canvas().width());
    EXPECT_EQ(frame.content_height(), grid->totalSizeHint().height());
    EXPECT_GT(frame.content_height(), frame.canvas().height());

    // A wheel over a child label the label does not use reaches the canvas.
    turn_wheel(*labels[3], -120);
    EXPECT_EQ(frame.canvas().y_offset(), frame.scroll_unit());
    EXPECT_EQ(frame.content_frame().y(), -frame.scroll_unit());

    // More rows make the scrollable height grow.
    const int before = frame.content_height();
    grid->addWidget(new QLabel("late"), 30, 0);
    QApplication::processEvents();
    EXPECT_GT(frame.content_height(), before);

    frame.reset_scroll();
    EXPECT_EQ(frame.content_frame().y(), 0);
}

}  // namespace
}  // namespace torvix
