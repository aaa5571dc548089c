/*
 * Declares the leaf for entries that take any text, which carries the default used when the
 * document holds no text for it.
 */
#pragma once

#include <string>

#include "common/config/config_leaf.hpp"

namespace torvix {

// A leaf holding any text.
class ConfigTextLeaf : public ConfigLeaf {
public:
    ConfigTextLeaf(IConfigGroup& parent, std::string key_name, std::string default_text, bool is_protected = false);

    // ConfigLeaf::default_value() calls this, so the same text also fills new documents.
    [[nodiscard]] std::string default_text() const override { return default_text_; }
    [[nodiscard]] std::string fetch_value_or_default(const IConfig& config) const override;
    bool try_set_value(IConfig& config, std::string_view value) const override;
    void validate_existing(const OrderedJson& value, IPrinter& error_printer) const override;

private:
    std::string default_text_;
};

}  // namespace torvix
