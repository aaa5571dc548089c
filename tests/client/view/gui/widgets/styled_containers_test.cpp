/*
 * Checks how styled widgets react to theme changes and how the option menu handles its value and
 * position. Theme events are sent directly to a widget, and a signal spy counts the restyles that
 * follow once events are processed. The menu tests trigger actions and ask for positions without
 * opening a menu.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QSignalSpy>

#include "client/view/gui/widgets/styled_canvas.hpp"
#include "client/view/gui/widgets/styled_frame.hpp"
#include "client/view/gui/widgets/styled_option_menu.hpp"

namespace torvix {
namespace {

void report_theme_change(QWidget& widget) {
    QEvent event(QEvent::ThemeChange);
    QApplication::sendEvent(&widget, &event);
}

// Works for any widget type with a style_applied signal. The spy must exist before the first
// report. The third report shows that a finished restyle clears the pending state: the count goes
// 0, 1, 2, where a flag left set would keep it at 1.
template <typename Widget>
void expect_one_restyle_for_two_reports(Widget& widget) {
    QSignalSpy restyles(&widget, &Widget::style_applied);
    report_theme_change(widget);
    report_theme_change(widget);
    EXPECT_EQ(restyles.count(), 0);  // deferred to the next idle turn
    QApplication::processEvents();
    EXPECT_EQ(restyles.count(), 1);
    report_theme_change(widget);
    QApplication::processEvents();
    EXPECT_EQ(restyles.count(), 2);
}

TEST(StyledContainers, TwoThemeReportsInARowRestyleOnce) {
    StyledFrame frame("Panel.XFrame");
    EXPECT_EQ(frame.property("tvxStyle").toString(), "Panel.XFrame");
    expect_one_restyle_for_two_reports(frame);
    StyledCanvas canvas;
    EXPECT_EQ(canvas.style_name(), "XCanvas");
    expect_one_restyle_for_two_reports(canvas);
    StyledOptionMenu menu("a", {"a", "b"});
    expect_one_restyle_for_two_reports(menu);
}

TEST(StyledOptionMenu, ChoosingSetsTheValueAndCallsTheCommandButProgramWritesDoNot) {
    std::vector<std::string> commands;
    // The command runs only when an entry is chosen. The vector is declared first because the
    // lambda refers to it and the menu keeps the lambda.
    StyledOptionMenu menu("Cards", {"Cards", "Table"}, "TMenubutton", MenuDirection::BELOW,
                          [&](const std::string& value) { commands.push_back(value); });
    EXPECT_EQ(menu.text(), "Cards");
    ASSERT_EQ(menu.menu().actions().size(), 2);
    EXPECT_TRUE(menu.menu().actions()[0]->isChecked());

    // Triggering the action stands for a user's choice: value, label and check mark move together,
    // and the command gets the new value once.
    menu.menu().actions()[1]->trigger();
    EXPECT_EQ(menu.value(), "Table");
    EXPECT_EQ(menu.text(), "Table");
    EXPECT_TRUE(menu.menu().actions()[1]->isChecked());
    EXPECT_FALSE(menu.menu().actions()[0]->isChecked());
    EXPECT_EQ(commands, (std::vector<std::string>{"Table"}));

    // A write by the program moves the check mark back but leaves the command count at 1, so a
    // command may set the value without calling itself again.
    menu.set_value("Cards");
    EXPECT_EQ(commands.size(), 1U);
    EXPECT_TRUE(menu.menu().actions()[0]->isChecked());
}

TEST(StyledOptionMenu, MenuOpensOnTheChosenSide) {
    struct Case {
        MenuDirection direction;
        QPoint expected;  // relative to the button's top-left, for a 50 x 40 menu on a 80 x 20 button
    };
    const Case cases[] = {
        {MenuDirection::BELOW, {0, 20}},
        {MenuDirection::ABOVE, {0, -40}},
        {MenuDirection::LEFT, {-50, 0}},
        {MenuDirection::RIGHT, {80, 0}},
        {MenuDirection::FLUSH, {0, 0}},
    };
    for (const Case& c : cases) {
        StyledOptionMenu menu("x", {"x"}, "TMenubutton", c.direction);
        menu.setFixedSize(80, 20);
        // Subtracting the button's global origin makes the result independent of where the window
        // lies. The menu's own size counts only for LEFT (-50) and ABOVE (-40); RIGHT and BELOW
        // use the button's 80 and 20.
        EXPECT_EQ(menu.menu_position(QSize(50, 40)) - menu.mapToGlobal(QPoint(0, 0)), c.expected);
    }
}

}  // namespace
}  // namespace torvix
