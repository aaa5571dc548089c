/*
 * Decides which style attributes reach a plain widget and gathers their values from the style
 * registry. Each kind of widget has a fixed table; copied_attributes_of picks it, and
 * collect_style_attributes looks every entry up through the style's inheritance chain, then
 * filters by type and emptiness. An attribute that is not in the kind's table is not collected,
 * even when the style sets it.
 */
#include "client/view/gui/plain_widget_style.hpp"

#include <array>

namespace torvix {
namespace {

using A = StyleAttribute;

constexpr std::array TEXT_ATTRIBUTES{
    A::BACKGROUND,
    A::BLOCK_CARET,
    A::BORDER_WIDTH,
    A::CURSOR,
    A::FONT,
    A::FOREGROUND,
    A::FOCUS_COLOUR_UNFOCUSED,
    A::FOCUS_COLOUR,
    A::FOCUS_THICKNESS,
    A::INACTIVE_SELECT_BACKGROUND,
    A::CARET_COLOUR,
    A::CARET_BORDER_WIDTH,
    A::CARET_OFF_TIME,
    A::CARET_ON_TIME,
    A::CARET_UNFOCUSED,
    A::CARET_WIDTH,
    A::INNER_PADDING_X,
    A::INNER_PADDING_Y,
    A::RELIEF,
    A::SELECT_BACKGROUND,
    A::SELECT_BORDER_WIDTH,
    A::SELECT_FOREGROUND,
};

constexpr std::array FRAME_ATTRIBUTES{
    A::BACKGROUND, A::BORDER_WIDTH, A::CURSOR, A::INNER_PADDING_X, A::INNER_PADDING_Y, A::RELIEF,
};

constexpr std::array CANVAS_ATTRIBUTES{
    A::BACKGROUND,
    A::BORDER_WIDTH,
    A::CURSOR,
    A::FOCUS_COLOUR_UNFOCUSED,
    A::FOCUS_COLOUR,
    A::FOCUS_THICKNESS,
    A::CARET_COLOUR,
    A::CARET_BORDER_WIDTH,
    A::CARET_OFF_TIME,
    A::CARET_ON_TIME,
    A::CARET_WIDTH,
    A::INNER_PADDING_X,
    A::INNER_PADDING_Y,
    A::RELIEF,
    A::SELECT_BORDER_WIDTH,
    A::SELECT_FOREGROUND,
    A::SELECT_BACKGROUND,
};

constexpr std::array OPTION_MENU_ATTRIBUTES{
    A::PADDING_X,
    A::PADDING_Y,
    A::MENU_FOREGROUND,
    A::MENU_BACKGROUND,
    A::MENU_ACTIVE_FOREGROUND,
    A::MENU_ACTIVE_BACKGROUND,
    A::MENU_CHECK_COLOUR,
};

}  // namespace

// The span points into constants that live as long as the program, so callers may keep it.
std::span<const StyleAttribute> copied_attributes_of(PlainWidgetKind kind) {
    switch (kind) {
        case PlainWidgetKind::TEXT:
            return TEXT_ATTRIBUTES;
        case PlainWidgetKind::FRAME:
            return FRAME_ATTRIBUTES;
        case PlainWidgetKind::CANVAS:
            return CANVAS_ATTRIBUTES;
        case PlainWidgetKind::OPTION_MENU:
            return OPTION_MENU_ATTRIBUTES;
    }
    return {};
}

StyleAttributes collect_style_attributes(const StyleRegistry& styles, std::string_view style, PlainWidgetKind kind) {
    StyleAttributes collected;
    for (const StyleAttribute attribute : copied_attributes_of(kind)) {
        // The lookup stops at the nearest style that sets the attribute, so a value refused below
        // also hides any further up the chain.
        const auto value = styles.lookup(style, attribute);
        if (!value || !is_accepted_value(attribute, *value)) continue;
        if (value_kind_of(attribute) == StyleValueKind::NUMBER) {
            // An empty BORDER_WIDTH is collected as the int 0, while an empty FOREGROUND is left
            // out and the widget keeps its own.
            collected.emplace(attribute, is_empty_value(*value) ? StyleValue{0} : *value);
        } else if (!is_empty_value(*value)) {
            collected.emplace(attribute, *value);
        }
    }
    return collected;
}

}  // namespace torvix
