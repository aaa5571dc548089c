#pragma once

#include <optional>

class QKeyEvent;

namespace torvix {

// What a key pressed in a result list asks for, as in every list view: the arrows, the page
// keys, Home and End move the selection; Return opens the selected item; the Menu key and
// Shift+F10 open its popup menu; the copy key copies it.
enum class ListKeyCommand { UP, DOWN, PAGE_UP, PAGE_DOWN, HOME, END, OPEN, MENU, COPY };

// The command of a key press, or none for a key a list leaves to others (Tab, letters, ...).
[[nodiscard]] std::optional<ListKeyCommand> list_key_command(const QKeyEvent& event);

[[nodiscard]] constexpr bool is_move(ListKeyCommand command) {
    return command != ListKeyCommand::OPEN && command != ListKeyCommand::MENU && command != ListKeyCommand::COPY;
}

// Where a move takes the selection in a list of `count` items of which `page` fit in the view.
// Without a selection (or with one past the list) the arrows and page keys start at
// `first_in_view`, the first item wholly in view. None for an empty list or a command that
// moves nothing.
[[nodiscard]] std::optional<int> moved_selection(ListKeyCommand command, std::optional<int> selected, int count,
                                                 int page, int first_in_view);

// The view top that shows the item from `item_top` to `item_bottom` (exclusive) with the least
// scrolling: unchanged when it is wholly in view, its top at the view's top when it lies above
// or is taller than the view, its bottom at the view's bottom when it lies below.
[[nodiscard]] int view_top_showing(int item_top, int item_bottom, int view_top, int view_height);

}  // namespace torvix
