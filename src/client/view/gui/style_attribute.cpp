/*
 * Ties each style attribute to one kind of value and checks variant values against it. The check
 * asks value_kind_of, so the kind of an attribute is decided in one place.
 */
#include "client/view/gui/style_attribute.hpp"

namespace torvix {

StyleValueKind value_kind_of(StyleAttribute attribute) {
    switch (attribute) {
        case StyleAttribute::FONT:
            return StyleValueKind::FONT;
        case StyleAttribute::RELIEF:
            return StyleValueKind::RELIEF;
        case StyleAttribute::PADDING_X:
        case StyleAttribute::PADDING_Y:
        case StyleAttribute::INNER_PADDING_X:
        case StyleAttribute::INNER_PADDING_Y:
        case StyleAttribute::BORDER_WIDTH:
        case StyleAttribute::FOCUS_THICKNESS:
        case StyleAttribute::SELECT_BORDER_WIDTH:
        case StyleAttribute::CARET_BORDER_WIDTH:
        case StyleAttribute::CARET_WIDTH:
        case StyleAttribute::CARET_ON_TIME:
        case StyleAttribute::CARET_OFF_TIME:
        case StyleAttribute::ARROW_SIZE:
            return StyleValueKind::NUMBER;
        case StyleAttribute::BLOCK_CARET:
        case StyleAttribute::EMBOSS_DISABLED:
        case StyleAttribute::GRIP:
            return StyleValueKind::FLAG;
        // Colours, cursor names and CARET_UNFOCUSED end up here. A new attribute of another kind
        // needs its own case above, or is_accepted_value will refuse its values.
        default:
            return StyleValueKind::TEXT;
    }
}

bool is_accepted_value(StyleAttribute attribute, const StyleValue& value) {
    switch (value_kind_of(attribute)) {
        case StyleValueKind::TEXT:
            return std::holds_alternative<std::string>(value);
        case StyleValueKind::NUMBER:
            // The int 5 and an empty text pass, but the text "5" does not: nothing is converted.
            return std::holds_alternative<int>(value) ||
                   (std::holds_alternative<std::string>(value) && std::get<std::string>(value).empty());
        case StyleValueKind::FLAG:
            return std::holds_alternative<bool>(value);
        case StyleValueKind::FONT:
            return std::holds_alternative<FontSpec>(value);
        case StyleValueKind::RELIEF:
            return std::holds_alternative<Relief>(value);
    }
    return false;
}

// Only a text can be empty; the int 0 and the flag false count as values that are set.
bool is_empty_value(const StyleValue& value) {
    const auto* text = std::get_if<std::string>(&value);
    return text != nullptr && text->empty();
}

}  // namespace torvix
