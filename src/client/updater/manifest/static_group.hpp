#pragma once

#include <memory>
#include <string>
#include <vector>

#include "client/updater/manifest/schema_item.hpp"

namespace torvix {

// A JSON object with a fixed set of named members. Documents derive from it and declare their
// children as members constructed with the group as parent, which registers them in order.
class StaticGroup : public Item, public IGroup {
public:
    StaticGroup(IGroup* parent, std::shared_ptr<const IKey> key);
    StaticGroup(IGroup* parent, std::string key_name);

    [[nodiscard]] bool is_mandatory() const override { return true; }
    void add_child(IItem& child) override;
    void load(const OrderedJson& value) override;
    [[nodiscard]] std::optional<OrderedJson> save() const override;

private:
    [[nodiscard]] IItem* find_child(const std::string& key_name) const;

    std::vector<IItem*> children_;
};

}  // namespace torvix
