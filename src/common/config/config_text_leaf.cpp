/*
 * Reads, stores and checks a leaf that holds free text, leaving the search for the entry to
 * ConfigLeaf.
 */
#include "common/config/config_text_leaf.hpp"

#include "common/util/quote.hpp"

namespace torvix {

ConfigTextLeaf::ConfigTextLeaf(IConfigGroup& parent, std::string key_name, std::string default_text, bool is_protected)
    : ConfigLeaf(parent, std::move(key_name), is_protected), default_text_(std::move(default_text)) {}

std::string ConfigTextLeaf::fetch_value_or_default(const IConfig& config) const {
    const std::string* text = try_fetch_text(config);
    // An absent entry and one of another JSON kind, such as a number, both give the default, while
    // a stored empty text is returned as it is.
    return text != nullptr ? *text : default_text_;
}

bool ConfigTextLeaf::try_set_value(IConfig& config, std::string_view value) const {
    return try_store_text(config, value);
}

void ConfigTextLeaf::validate_existing(const OrderedJson& value, IPrinter& error_printer) const {
    if (!value.is_string()) error_printer.writeln("Config entry " + in_quotes(full_path()) + " is not text");
}

}  // namespace torvix
