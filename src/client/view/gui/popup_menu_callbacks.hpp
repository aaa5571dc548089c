#pragma once

#include <functional>

#include "client/database/tease.hpp"
#include "client/query/tease_match.hpp"

class QWidget;

namespace torvix {

// Where a tease menu was asked for; decides between "Copy Row" and "Copy Card".
enum class PopupOrigin { LIST_ROW = 0, TEASE_CARD = 1 };

// Called by the list panels: the asking widget, the pointer's screen position, the match.
using PopupTeaseMenuCallback =
    std::function<void(QWidget* widget, int screen_x, int screen_y, const TeaseMatch& tease_match, PopupOrigin origin)>;

// Called by the list panels to open a tease (a double click).
using OpenTeaseCommand = std::function<void(const Tease& tease)>;

// Called by the list panels to copy a tease as plain text (the copy key): the text of the popup
// menu's plain-text copy of a row or a card, by the origin.
using CopyTeaseCommand = std::function<void(const TeaseMatch& tease_match, PopupOrigin origin)>;

// Called by the text panel: the page under the pointer, if any, and whether the tease has
// matching pages.
using PopupPageMenuCallback =
    std::function<void(QWidget* widget, int screen_x, int screen_y, const TeaseMatch& tease_match,
                       const TeasePage* page, bool has_matching_pages)>;

}  // namespace torvix
