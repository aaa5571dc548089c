#pragma once

#include <string>

#include "common/config/config_item.hpp"

namespace torvix {

// Common base of the leaves: a key in its parent group's map, registered with the parent.
// Leaves report no redundancy, remove nothing and add nothing below themselves.
class ConfigLeaf : public virtual IConfigLeaf {
public:
    ConfigLeaf(IConfigGroup& parent, std::string key_name, bool is_protected);
    ConfigLeaf(const ConfigLeaf&) = delete;
    ConfigLeaf& operator=(const ConfigLeaf&) = delete;

    [[nodiscard]] const std::string& key_name() const override { return key_name_; }
    [[nodiscard]] OrderedJson default_value() const override { return default_text(); }
    [[nodiscard]] const IConfigGroup* parent() const override { return parent_; }
    [[nodiscard]] std::string full_path() const override;
    [[nodiscard]] bool is_protected() const override { return is_protected_; }

    void report_redundancy(const OrderedJson& value, IPrinter& warning_printer) const override;
    bool try_remove_redundancy(OrderedJson& value, IPrinter& normal_printer) const override;
    bool try_add_missing(OrderedJson& value, IPrinter& normal_printer) const override;

protected:
    // The map that holds this leaf's entry, reached from the document's root through the key
    // names of the ancestor groups; nullptr when a step finds no map.
    [[nodiscard]] const OrderedJson* try_find_group_map(const OrderedJson& root) const;
    [[nodiscard]] OrderedJson* try_find_group_map(OrderedJson& root) const;

    // The stored text, or nothing when the entry is absent or not a text.
    [[nodiscard]] const std::string* try_fetch_text(const IConfig& config) const;
    bool try_store_text(IConfig& config, std::string_view value) const;

private:
    const IConfigGroup* parent_;
    std::string key_name_;
    bool is_protected_;
};

}  // namespace torvix
