#include "client/view/gui/widgets/list_keys.hpp"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QKeySequence>
#include <vector>

namespace torvix {
namespace {

using C = ListKeyCommand;

TEST(ListKeys, KeysOfAListAndTheirCommands) {
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        std::optional<ListKeyCommand> expected;
    };
    const std::vector<Case> cases{
        {Qt::Key_Up, {}, C::UP},
        {Qt::Key_Down, {}, C::DOWN},
        {Qt::Key_Down, Qt::KeypadModifier, C::DOWN},
        {Qt::Key_PageUp, {}, C::PAGE_UP},
        {Qt::Key_PageDown, {}, C::PAGE_DOWN},
        {Qt::Key_Home, {}, C::HOME},
        {Qt::Key_Home, Qt::ControlModifier, C::HOME},
        {Qt::Key_End, {}, C::END},
        {Qt::Key_End, Qt::ControlModifier, C::END},
        {Qt::Key_Return, {}, C::OPEN},
        {Qt::Key_Enter, Qt::KeypadModifier, C::OPEN},
        {Qt::Key_Menu, {}, C::MENU},
        {Qt::Key_F10, Qt::ShiftModifier, C::MENU},
        {Qt::Key_C, Qt::ControlModifier, C::COPY},
        {Qt::Key_Insert, Qt::ControlModifier, C::COPY},
        // Left to others: modified moves, plain F10 (the menu bar), letters, Tab.
        {Qt::Key_Down, Qt::ShiftModifier, std::nullopt},
        {Qt::Key_Up, Qt::AltModifier, std::nullopt},
        {Qt::Key_PageDown, Qt::ControlModifier, std::nullopt},
        {Qt::Key_Return, Qt::AltModifier, std::nullopt},
        {Qt::Key_F10, {}, std::nullopt},
        {Qt::Key_C, {}, std::nullopt},
        {Qt::Key_L, Qt::ControlModifier, std::nullopt},
        {Qt::Key_Tab, {}, std::nullopt},
        {Qt::Key_Left, {}, std::nullopt},
    };
    for (const Case& c : cases) {
        const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers);
        EXPECT_EQ(list_key_command(event), c.expected)
            << QKeySequence(c.modifiers.toInt() | c.key).toString().toStdString();
    }
}

TEST(ListKeys, MovesKeepInsideTheListAndStartInViewWithoutASelection) {
    struct Case {
        ListKeyCommand command;
        std::optional<int> selected;
        int count;
        std::optional<int> expected;
    };
    // A list of 50 with pages of 7, its first fully visible item 20.
    const std::vector<Case> cases{
        {C::DOWN, 3, 50, 4},
        {C::DOWN, 49, 50, 49},
        {C::UP, 3, 50, 2},
        {C::UP, 0, 50, 0},
        {C::PAGE_DOWN, 3, 50, 10},
        {C::PAGE_DOWN, 45, 50, 49},
        {C::PAGE_UP, 10, 50, 3},
        {C::PAGE_UP, 5, 50, 0},
        {C::HOME, 30, 50, 0},
        {C::END, 3, 50, 49},
        {C::DOWN, std::nullopt, 50, 20},
        {C::PAGE_UP, std::nullopt, 50, 20},
        {C::HOME, std::nullopt, 50, 0},
        {C::END, std::nullopt, 50, 49},
        // A selection past the list counts as none; a view past a short list starts at its end.
        {C::UP, 70, 50, 20},
        {C::DOWN, std::nullopt, 10, 9},
        {C::DOWN, std::nullopt, 0, std::nullopt},
        {C::END, std::nullopt, 0, std::nullopt},
        {C::OPEN, 3, 50, std::nullopt},
        {C::COPY, 3, 50, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(moved_selection(c.command, c.selected, c.count, 7, 20), c.expected)
            << static_cast<int>(c.command) << " from " << c.selected.value_or(-1) << " of " << c.count;
    }
    // A view too small for a whole item still moves a page by one.
    EXPECT_EQ(moved_selection(C::PAGE_DOWN, 3, 50, 0, 0), 4);
}

TEST(ListKeys, TheViewScrollsOnlyAsFarAsTheItemNeeds) {
    struct Case {
        int item_top;
        int item_bottom;
        int view_top;
        int expected;
    };
    // A view 100 high.
    const std::vector<Case> cases{
        {120, 140, 100, 100},  // wholly in view
        {100, 200, 100, 100},  // exactly the view
        {90, 110, 100, 90},    // partly above: its top at the view's top
        {10, 30, 100, 10},     // far above
        {190, 210, 100, 110},  // partly below: its bottom at the view's bottom
        {500, 520, 100, 420},  // far below
        {150, 300, 100, 150},  // taller than the view: its top shows
    };
    for (const Case& c : cases) {
        EXPECT_EQ(view_top_showing(c.item_top, c.item_bottom, c.view_top, 100), c.expected) << c.item_top;
    }
}

}  // namespace
}  // namespace torvix
