#pragma once

#include "client/database/tease.hpp"
#include "common/config/launch_option.hpp"

namespace torvix {

// Which entries of the tease menu can be chosen.
struct TeaseMenuState {
    bool open_tease = false;
    bool open_author_profile = false;
    bool open_author_tease_list = false;
    bool copy_author_url = false;
};

// Opening is off altogether with the launch option "none"; an author's profile exists only for a
// known, active author.
[[nodiscard]] TeaseMenuState tease_menu_state(LaunchOption open_launch_option, const Tease& tease);

// Which copy submenus of the page menu can be chosen.
struct PageMenuState {
    bool copy_page = false;
    bool copy_matching_pages = false;
    bool copy_all_pages = false;
};

[[nodiscard]] PageMenuState page_menu_state(const Tease& tease, bool has_page_under_pointer, bool has_matching_pages);

}  // namespace torvix
