#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "client/updater/manifest/schema_key.hpp"
#include "common/util/json_text.hpp"

namespace torvix {

class IGroup;

// A node of a document's declared tree.
class IItem {
public:
    virtual ~IItem() = default;
    [[nodiscard]] virtual bool is_mandatory() const = 0;
    [[nodiscard]] virtual const IGroup* parent() const = 0;
    [[nodiscard]] virtual const IKey& key() const = 0;
    [[nodiscard]] virtual std::string full_path() const = 0;
    // Throws SchemaLoadError on the first problem.
    virtual void load(const OrderedJson& value) = 0;
    // Nothing for an optional item that holds no value.
    [[nodiscard]] virtual std::optional<OrderedJson> save() const = 0;
};

template <typename T>
class ITypedItem : public virtual IItem {
public:
    [[nodiscard]] virtual T get_item_value() const = 0;
};

class IGroup : public virtual IItem {
public:
    virtual void add_child(IItem& child) = 0;
};

// Common base of every node: its key, its parent and its path. Registers itself with its
// parent on construction; the parent keeps only a reference, the owner keeps the object.
class Item : public virtual IItem {
public:
    Item(IGroup* parent, std::shared_ptr<const IKey> key);
    Item(IGroup* parent, std::string key_name);
    Item(const Item&) = delete;
    Item& operator=(const Item&) = delete;

    [[nodiscard]] const IGroup* parent() const override { return parent_; }
    [[nodiscard]] const IKey& key() const override { return *key_; }
    [[nodiscard]] std::string full_path() const override;

protected:
    [[nodiscard]] const std::shared_ptr<const IKey>& shared_key() const { return key_; }

private:
    IGroup* parent_;
    std::shared_ptr<const IKey> key_;
};

// The path of a child named `key_name` under a group whose path is `group_path`.
std::string child_path(std::string_view group_path, std::string_view key_name);

}  // namespace torvix
