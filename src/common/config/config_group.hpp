#pragma once

#include <string>
#include <vector>

#include "common/config/config_item.hpp"

namespace torvix {

// A map of children. An application derives its groups from this class and builds the children
// as members, in order, with the group as their parent; the root has no parent and an empty key.
class ConfigGroup : public virtual IConfigGroup {
public:
    // The root group.
    ConfigGroup();
    ConfigGroup(IConfigGroup& parent, std::string key_name);
    ConfigGroup(const ConfigGroup&) = delete;
    ConfigGroup& operator=(const ConfigGroup&) = delete;

    [[nodiscard]] const std::string& key_name() const override { return key_name_; }
    [[nodiscard]] OrderedJson default_value() const override;
    [[nodiscard]] const IConfigGroup* parent() const override { return parent_; }
    [[nodiscard]] std::string full_path() const override;

    void validate_existing(const OrderedJson& value, IPrinter& error_printer) const override;
    void report_redundancy(const OrderedJson& value, IPrinter& warning_printer) const override;
    bool try_remove_redundancy(OrderedJson& value, IPrinter& normal_printer) const override;
    bool try_add_missing(OrderedJson& value, IPrinter& normal_printer) const override;

    void add_child(const IConfigItem& item) override { children_.push_back(&item); }
    [[nodiscard]] std::vector<std::string> list_of_child_names() const override;
    [[nodiscard]] std::vector<const IConfigGroup*> list_of_child_groups() const override;
    [[nodiscard]] std::vector<const IConfigLeaf*> list_of_child_leaves() const override;
    [[nodiscard]] const IConfigItem* try_find_child(std::string_view key) const override;
    [[nodiscard]] const IConfigGroup* try_find_child_group(std::string_view key) const override;
    [[nodiscard]] const IConfigLeaf* try_find_child_leaf(std::string_view key) const override;

private:
    const IConfigGroup* parent_ = nullptr;
    std::string key_name_;
    std::vector<const IConfigItem*> children_;
};

}  // namespace torvix
