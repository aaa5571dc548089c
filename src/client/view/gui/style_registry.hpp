#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/view/gui/style_attribute.hpp"

namespace torvix {

// Named styles with dotted inheritance: "A.B" takes every attribute it does not set from "B",
// and so on down the chain ("Sortable.Header.XCanvas" -> "Header.XCanvas" -> "XCanvas").
class StyleRegistry {
public:
    // Sets the given attributes on the style, creating it when new; others it has are kept.
    void configure(std::string_view name, const StyleAttributes& attributes);

    [[nodiscard]] bool contains(std::string_view name) const;
    // The value of the attribute in the style or the nearest style it inherits from.
    [[nodiscard]] std::optional<StyleValue> lookup(std::string_view name, StyleAttribute attribute) const;
    // Every attribute of the style, inherited ones included.
    [[nodiscard]] StyleAttributes resolve(std::string_view name) const;
    [[nodiscard]] std::vector<std::string> style_names() const;

private:
    std::map<std::string, StyleAttributes, std::less<>> styles_;
};

// The style a dotted name inherits from: "A.B.C" -> "B.C"; empty for an undotted name.
[[nodiscard]] std::string_view parent_style_name(std::string_view name);

// The last part of a dotted name, which names the widget class: "Value.Table.TLabel" -> "TLabel".
// "TNotebook.Tab" is the one two-part class.
[[nodiscard]] std::string_view style_class_name(std::string_view name);

}  // namespace torvix
