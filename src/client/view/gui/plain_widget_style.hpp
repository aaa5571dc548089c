#pragma once

#include <span>
#include <string_view>

#include "client/view/gui/style_registry.hpp"

namespace torvix {

// The kinds of plain widget that take a style's attributes by copying.
enum class PlainWidgetKind { TEXT, FRAME, CANVAS, OPTION_MENU };

// The attributes copied onto a widget of the kind.
[[nodiscard]] std::span<const StyleAttribute> copied_attributes_of(PlainWidgetKind kind);

// The attributes to set on a widget of the kind from the named style, following inheritance:
// a value is taken when its type is accepted and it is not empty; numbers are taken even when
// empty or zero, so that a zero border width reaches the widget. An empty number counts as 0.
[[nodiscard]] StyleAttributes collect_style_attributes(const StyleRegistry& styles, std::string_view style,
                                                       PlainWidgetKind kind);

}  // namespace torvix
