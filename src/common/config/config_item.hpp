#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/config/config.hpp"
#include "common/output/print/printer.hpp"
#include "common/util/json_text.hpp"

namespace torvix {

class IConfigGroup;

// One node of a settings schema. The value arguments of the tree operations are the entries
// found at this item's place in a document, of any JSON kind.
class IConfigItem {
public:
    virtual ~IConfigItem() = default;

    [[nodiscard]] virtual const std::string& key_name() const = 0;
    // A text for a leaf, a fresh map of the children's defaults for a group.
    [[nodiscard]] virtual OrderedJson default_value() const = 0;
    // The group this item belongs to; nullptr for the root.
    [[nodiscard]] virtual const IConfigGroup* parent() const = 0;
    [[nodiscard]] virtual std::string full_path() const = 0;

    virtual void validate_existing(const OrderedJson& value, IPrinter& error_printer) const = 0;
    virtual void report_redundancy(const OrderedJson& value, IPrinter& warning_printer) const = 0;
    virtual bool try_remove_redundancy(OrderedJson& value, IPrinter& normal_printer) const = 0;
    virtual bool try_add_missing(OrderedJson& value, IPrinter& normal_printer) const = 0;
};

// Interfaces derive virtually so that a concrete leaf can share one base (ConfigLeaf) among
// leaves of different interfaces.
class IConfigLeaf : public virtual IConfigItem {
public:
    [[nodiscard]] virtual std::string default_text() const = 0;
    [[nodiscard]] virtual bool is_protected() const = 0;
    [[nodiscard]] virtual std::string fetch_value_or_default(const IConfig& config) const = 0;
    virtual bool try_set_value(IConfig& config, std::string_view value) const = 0;
};

// A leaf that accepts only some texts.
class IConfigSetLeaf : public virtual IConfigLeaf {
public:
    [[nodiscard]] virtual std::vector<std::string> list_of_values() const = 0;
};

template <typename E>
class IConfigEnumLeaf : public virtual IConfigSetLeaf {
public:
    using enum_class = E;

    [[nodiscard]] virtual E default_enum_value() const = 0;
    [[nodiscard]] virtual E fetch_enum_value_or_default(const IConfig& config) const = 0;
};

class IConfigGroup : public virtual IConfigItem {
public:
    // Children register themselves when they are constructed; the group does not own them.
    virtual void add_child(const IConfigItem& item) = 0;
    [[nodiscard]] virtual std::vector<std::string> list_of_child_names() const = 0;
    [[nodiscard]] virtual std::vector<const IConfigGroup*> list_of_child_groups() const = 0;
    [[nodiscard]] virtual std::vector<const IConfigLeaf*> list_of_child_leaves() const = 0;
    [[nodiscard]] virtual const IConfigItem* try_find_child(std::string_view key) const = 0;
    [[nodiscard]] virtual const IConfigGroup* try_find_child_group(std::string_view key) const = 0;
    [[nodiscard]] virtual const IConfigLeaf* try_find_child_leaf(std::string_view key) const = 0;
};

// The path of a child below a group whose full path is given: "a/b" + "c" → "a/b/c", "" + "c" → "c".
inline std::string join_config_path(std::string_view group_path, std::string_view key) {
    std::string path;
    path.reserve(group_path.size() + key.size() + 1);
    path += group_path;
    if (!group_path.empty()) path += '/';
    path += key;
    return path;
}

}  // namespace torvix
