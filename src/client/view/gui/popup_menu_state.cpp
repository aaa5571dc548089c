/*
 * Works out which popup menu entries can be chosen, as plain flags computed without any widget.
 */
#include "client/view/gui/popup_menu_state.hpp"

namespace torvix {

TeaseMenuState tease_menu_state(LaunchOption open_launch_option, const Tease& tease) {
    const bool can_open = open_launch_option != LaunchOption::NONE;
    const bool author_is_active = tease.author().status() == AuthorStatus::ACTIVE;
    // The order is that of the fields in TeaseMenuState; with NONE and an active author only
    // copy_author_url is true.
    return {can_open, can_open && author_is_active, can_open, author_is_active};
}

PageMenuState page_menu_state(const Tease& tease, bool has_page_under_pointer, bool has_matching_pages) {
    return {has_page_under_pointer, has_matching_pages, !tease.list_of_pages().empty()};
}

}  // namespace torvix
