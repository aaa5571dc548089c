#include "client/view/gui/dialogs/modal_dialog.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

#include <QApplication>
#include <QCloseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

namespace torvix {
namespace {

struct PlacementCase {
    QRect parent;
    int width;
    int height;
    QPoint expected;
};

TEST(ModalDialogGeometryTest, CentredAcrossAndAThirdDownRoundedDown) {
    for (const PlacementCase& c : {
             PlacementCase{{100, 100, 1024, 600}, 400, 160, {412, 246}},
             PlacementCase{{0, 0, 1024, 600}, 640, 480, {192, 40}},
             PlacementCase{{10, 20, 101, 101}, 100, 100, {10, 20}},
             // A dialog larger than its parent rounds towards the top left.
             PlacementCase{{0, 0, 100, 100}, 201, 105, {-51, -2}},
         }) {
        const QRect geometry = modal_dialog_geometry(c.parent, c.width, c.height);
        EXPECT_EQ(geometry.topLeft(), c.expected) << c.width << "x" << c.height;
        EXPECT_EQ(geometry.size(), QSize(c.width, c.height));
    }
}

class ModalDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        main_window.setGeometry(100, 100, 1024, 600);
        main_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main_window));
    }

    QWidget main_window;
};

TEST_F(ModalDialogTest, DialogOverItsParentIsPlacedFromTheParentsWindow) {
    QWidget* inner = new QWidget(&main_window);
    ModalDialog dialog(inner, ModalDialogOptions{.width = 400, .height = 160, .title = "Placed"});
    dialog.present();
    EXPECT_EQ(dialog.geometry(), QRect(412, 246, 400, 160));
    EXPECT_EQ(dialog.windowTitle(), "Placed");
    EXPECT_TRUE(dialog.windowHandle()->isExposed());
    EXPECT_EQ(dialog.windowModality(), Qt::ApplicationModal);
}

TEST_F(ModalDialogTest, FixedSizeOnlyWhenNotResizeable) {
    ModalDialog fixed(&main_window, ModalDialogOptions{.width = 200, .height = 100, .resizeable = false});
    ModalDialog resizable(&main_window, ModalDialogOptions{.width = 200, .height = 100});
    EXPECT_EQ(fixed.minimumSize(), fixed.maximumSize());
    EXPECT_NE(resizable.minimumSize(), resizable.maximumSize());
}

TEST_F(ModalDialogTest, CloseRulesFollowTheCloseableFlag) {
    for (const bool closeable : {true, false}) {
        ModalDialog dialog(&main_window, ModalDialogOptions{.closeable = closeable});
        dialog.present();
        QCloseEvent close;
        QApplication::sendEvent(&dialog, &close);
        EXPECT_EQ(dialog.isVisible(), !closeable) << closeable;
        dialog.present();
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_EQ(dialog.isVisible(), !closeable) << closeable;
    }
}

TEST_F(ModalDialogTest, ButtonsByColumnCanBeHiddenShownAndFocused) {
    ModalDialog dialog(&main_window, ModalDialogOptions{});
    int pressed = 0;
    QPushButton& second = dialog.add_button("Second", 1, [&] { pressed = 2; });
    QPushButton& first = dialog.add_button("First", 0, [&] { pressed = 1; });
    QPushButton& later = dialog.add_button("Later", 1, {}, /*is_hidden=*/true);
    dialog.present();

    EXPECT_LT(first.mapTo(&dialog, QPoint()).x(), second.mapTo(&dialog, QPoint()).x());
    EXPECT_TRUE(first.isVisibleTo(&dialog));
    EXPECT_FALSE(later.isVisibleTo(&dialog));
    EXPECT_FALSE(first.autoDefault());
    QTest::mouseClick(&second, Qt::LeftButton);
    EXPECT_EQ(pressed, 2);

    dialog.hide_button(1);
    EXPECT_FALSE(second.isVisibleTo(&dialog));
    EXPECT_FALSE(later.isVisibleTo(&dialog));
    dialog.show_button(1);
    EXPECT_TRUE(second.isVisibleTo(&dialog));
    EXPECT_TRUE(later.isVisibleTo(&dialog));
    EXPECT_EQ(dialog.buttons_in_column(1), (std::vector<QPushButton*>{&second, &later}));

    dialog.focus_button(0);
    QApplication::processEvents();
    EXPECT_TRUE(first.hasFocus());
    // The button row is centred under the content.
    const int left_gap = first.mapTo(&dialog, QPoint()).x();
    const int right_gap = dialog.width() - (later.mapTo(&dialog, QPoint()).x() + later.width());
    EXPECT_LE(std::abs(left_gap - right_gap), 2);
}

TEST_F(ModalDialogTest, ClicksOnTheMainWindowDoNothingWhileADialogIsOpen) {
    auto* button = new QPushButton("Main", &main_window);
    button->setGeometry(10, 10, 100, 30);
    button->show();
    QSignalSpy clicks(button, &QPushButton::clicked);
    {
        ModalDialog dialog(&main_window, ModalDialogOptions{.width = 200, .height = 100});
        dialog.present();
        QTest::mouseClick(main_window.windowHandle(), Qt::LeftButton, {}, QPoint(50, 25));
        EXPECT_EQ(clicks.count(), 0);
    }
    QTest::mouseClick(main_window.windowHandle(), Qt::LeftButton, {}, QPoint(50, 25));
    EXPECT_EQ(clicks.count(), 1);
}

}  // namespace
}  // namespace torvix
