/*
 * Turns key presses into list commands and works out, by arithmetic alone, which item a move
 * selects and where the view must then start to show it. A key goes through list_key_command
 * first, a moving command then goes to moved_selection, and the edges of the item it yields suit
 * view_top_showing. Nothing is kept between calls, so the selection, the page size and the view
 * top belong to the caller.
 */
#include "client/view/gui/widgets/list_keys.hpp"

#include <QKeyEvent>
#include <QKeySequence>
#include <algorithm>

namespace torvix {

std::optional<ListKeyCommand> list_key_command(const QKeyEvent& event) {
    // Tested before the modifiers, because the platform's copy shortcuts include keys such as
    // Control+C, which the plain test below would turn away.
    if (event.matches(QKeySequence::Copy)) return ListKeyCommand::COPY;
    // Keypad keys count as the ordinary ones.
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    const bool plain = modifiers == Qt::NoModifier;
    switch (event.key()) {
        case Qt::Key_Up:
            return plain ? std::optional(ListKeyCommand::UP) : std::nullopt;
        case Qt::Key_Down:
            return plain ? std::optional(ListKeyCommand::DOWN) : std::nullopt;
        case Qt::Key_PageUp:
            return plain ? std::optional(ListKeyCommand::PAGE_UP) : std::nullopt;
        case Qt::Key_PageDown:
            return plain ? std::optional(ListKeyCommand::PAGE_DOWN) : std::nullopt;
        // Control with Home and End means the same in a list as without.
        case Qt::Key_Home:
            return plain || modifiers == Qt::ControlModifier ? std::optional(ListKeyCommand::HOME) : std::nullopt;
        case Qt::Key_End:
            return plain || modifiers == Qt::ControlModifier ? std::optional(ListKeyCommand::END) : std::nullopt;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return plain ? std::optional(ListKeyCommand::OPEN) : std::nullopt;
        case Qt::Key_Menu:
            return plain ? std::optional(ListKeyCommand::MENU) : std::nullopt;
        case Qt::Key_F10:
            return modifiers == Qt::ShiftModifier ? std::optional(ListKeyCommand::MENU) : std::nullopt;
        default:
            return std::nullopt;
    }
}

std::optional<int> moved_selection(ListKeyCommand command, std::optional<int> selected, int count, int page,
                                   int first_in_view) {
    // Past this guard the last index is at least 0, which gives the clamp below valid bounds.
    if (count <= 0 || !is_move(command)) return std::nullopt;
    const int last = count - 1;
    page = std::max(page, 1);
    if (command == ListKeyCommand::HOME) return 0;
    if (command == ListKeyCommand::END) return last;
    // The first press only lands in the view and takes no step: with 5 items, a selection of 7 and
    // first_in_view 3, even Down gives 3.
    if (!selected || *selected < 0 || *selected > last) return std::clamp(first_in_view, 0, last);
    switch (command) {
        case ListKeyCommand::UP:
            return std::max(*selected - 1, 0);
        case ListKeyCommand::DOWN:
            return std::min(*selected + 1, last);
        case ListKeyCommand::PAGE_UP:
            return std::max(*selected - page, 0);
        case ListKeyCommand::PAGE_DOWN:
            return std::min(*selected + page, last);
        default:
            return std::nullopt;
    }
}

int view_top_showing(int item_top, int item_bottom, int view_top, int view_height) {
    // The height test has to precede the bottom test: an item from 0 to 120 in a view of 100 at 0
    // would otherwise give 20 and hide its own start.
    if (item_top < view_top || item_bottom - item_top > view_height) return item_top;
    if (item_bottom > view_top + view_height) return item_bottom - view_height;
    return view_top;
}

}  // namespace torvix
