#pragma once

#include <map>
#include <string>
#include <variant>

#include "client/view/gui/theme_constants.hpp"
#include "client/view/gui/theme_fonts.hpp"

namespace torvix {

// The attributes a style can set. Colours are "#RGB" texts; an empty text means "not set here".
enum class StyleAttribute {
    FONT,
    FOREGROUND,
    BACKGROUND,
    PADDING_X,  // padding between a themed widget's border and its content
    PADDING_Y,
    INNER_PADDING_X,  // inner padding of a plain widget
    INNER_PADDING_Y,
    RELIEF,
    BORDER_WIDTH,
    BORDER_COLOUR,
    CURSOR,        // mouse cursor name ("xterm", "sb_down_arrow"); empty for the default
    FOCUS_COLOUR,  // focus border colour while focused
    FOCUS_COLOUR_UNFOCUSED,
    FOCUS_THICKNESS,
    SELECT_BACKGROUND,
    SELECT_FOREGROUND,
    INACTIVE_SELECT_BACKGROUND,
    SELECT_BORDER_WIDTH,
    CARET_COLOUR,
    CARET_BORDER_WIDTH,
    CARET_WIDTH,
    CARET_ON_TIME,  // milliseconds
    CARET_OFF_TIME,
    CARET_UNFOCUSED,  // "none": hidden without focus
    BLOCK_CARET,
    // State colours of the themed widgets.
    ACTIVE_BACKGROUND,  // under the pointer
    ACTIVE_FOREGROUND,
    PRESSED_BACKGROUND,
    PRESSED_FOREGROUND,
    SELECTED_BACKGROUND,  // selected notebook tab
    SELECTED_FOREGROUND,
    DISABLED_BACKGROUND,
    DISABLED_FOREGROUND,
    EMBOSS_DISABLED,
    ARROW_COLOUR,
    ARROW_SIZE,
    TROUGH_COLOUR,
    BAR_COLOUR,
    GRIP,
    // The drop-down menu of an option menu.
    MENU_FOREGROUND,
    MENU_BACKGROUND,
    MENU_ACTIVE_FOREGROUND,
    MENU_ACTIVE_BACKGROUND,
    MENU_CHECK_COLOUR,
};

// What kind of value an attribute takes.
enum class StyleValueKind { TEXT, NUMBER, FLAG, FONT, RELIEF };

// A value set in a style. Numbers may also be left empty (an empty text).
using StyleValue = std::variant<std::string, int, bool, FontSpec, Relief>;
using StyleAttributes = std::map<StyleAttribute, StyleValue>;

[[nodiscard]] StyleValueKind value_kind_of(StyleAttribute attribute);

// Whether the value has a type the attribute accepts: its own kind, or an empty text for a number.
[[nodiscard]] bool is_accepted_value(StyleAttribute attribute, const StyleValue& value);

// Whether the value is empty: an empty text.
[[nodiscard]] bool is_empty_value(const StyleValue& value);

}  // namespace torvix
