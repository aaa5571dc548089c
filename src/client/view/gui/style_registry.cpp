/*
 * Keeps styles by name and finds inherited values by cutting leading parts off the dotted name. No
 * links between styles are stored, so a parent may be configured after its child and still counts
 * at the next lookup.
 */
#include "client/view/gui/style_registry.hpp"

namespace torvix {

void StyleRegistry::configure(std::string_view name, const StyleAttributes& attributes) {
    auto found = styles_.find(name);
    // The key string is built only for a new style; the search itself compares the view directly.
    if (found == styles_.end()) found = styles_.emplace(std::string(name), StyleAttributes{}).first;
    for (const auto& [attribute, value] : attributes) found->second.insert_or_assign(attribute, value);
}

bool StyleRegistry::contains(std::string_view name) const {
    return styles_.find(name) != styles_.end();
}

std::optional<StyleValue> StyleRegistry::lookup(std::string_view name, StyleAttribute attribute) const {
    for (std::string_view current = name; !current.empty(); current = parent_style_name(current)) {
        const auto style = styles_.find(current);
        // A name without a style does not end the chain: "A.B.C" still reaches "C" when "B.C" was
        // never configured.
        if (style == styles_.end()) continue;
        const auto value = style->second.find(attribute);
        if (value != style->second.end()) return value->second;
    }
    return std::nullopt;
}

StyleAttributes StyleRegistry::resolve(std::string_view name) const {
    StyleAttributes attributes;
    for (std::string_view current = name; !current.empty(); current = parent_style_name(current)) {
        const auto style = styles_.find(current);
        if (style == styles_.end()) continue;
        // The nearer style has already set what it sets; emplace keeps it.
        for (const auto& [attribute, value] : style->second) attributes.emplace(attribute, value);
    }
    return attributes;
}

std::vector<std::string> StyleRegistry::style_names() const {
    std::vector<std::string> names;
    names.reserve(styles_.size());
    for (const auto& entry : styles_) names.push_back(entry.first);
    return names;
}

std::string_view parent_style_name(std::string_view name) {
    const auto dot = name.find('.');
    // The cut is at the first dot, so each step shortens the name and the walks above end.
    return dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
}

std::string_view style_class_name(std::string_view name) {
    static constexpr std::string_view NOTEBOOK_TAB = "TNotebook.Tab";
    // This is tested before the last dot is sought, which would leave just "Tab".
    if (name.ends_with(NOTEBOOK_TAB)) return NOTEBOOK_TAB;
    const auto dot = name.rfind('.');
    return dot == std::string_view::npos ? name : name.substr(dot + 1);
}

}  // namespace torvix
