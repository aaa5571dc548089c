#pragma once

#include <string>
#include <string_view>

#include "client/view/gui/style_registry.hpp"

namespace torvix {

// The dynamic property that carries a themed widget's style name.
inline constexpr const char* STYLE_PROPERTY = "tvxStyle";

// The application style sheet of the themed widget kinds: one rule set per style whose class
// has a Qt counterpart (labels, buttons, check boxes, option menus, notebooks, progress bars,
// scroll bars, split panes). The undotted class style styles every widget of the kind; a dotted
// style applies to widgets whose STYLE_PROPERTY names it. Every rule set carries the fully
// resolved attributes, so the cascade never mixes two styles.
[[nodiscard]] std::string build_application_style_sheet(const StyleRegistry& styles);

// The rules of one style for the given widget selector (empty for a class style), or empty when
// the style's class has no Qt counterpart.
[[nodiscard]] std::string build_themed_style_rules(const StyleRegistry& styles, std::string_view style);

// The CSS declarations of a font: family, size in points, weight and slant.
[[nodiscard]] std::string font_declarations(const FontSpec& font);

}  // namespace torvix
