#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/updater/manifest/schema_item.hpp"
#include "common/util/quote.hpp"

namespace torvix {

// A JSON array; every element is a child made with the list's own key, so an element's path
// ends with the list's name twice.
template <typename T>
class ListGroup : public Item, public IGroup {
public:
    using Child = std::unique_ptr<ITypedItem<T>>;
    using ChildCreator = std::function<Child(ListGroup&, std::shared_ptr<const IKey>)>;

    ListGroup(IGroup* parent, std::shared_ptr<const IKey> key, ChildCreator create_child)
        : Item(parent, std::move(key)), create_child_(std::move(create_child)) {}
    ListGroup(IGroup* parent, std::string key_name, ChildCreator create_child)
        : Item(parent, std::move(key_name)), create_child_(std::move(create_child)) {}

    [[nodiscard]] bool is_mandatory() const override { return true; }
    // Children register on construction; this list keeps them in its own vector instead.
    void add_child(IItem&) override {}

    [[nodiscard]] const std::vector<Child>& get() const { return children_; }

    T add_item() { return add_child_item().get_item_value(); }

    // Appends a new element and returns the element itself, for builders that fill entries
    // whose value is the entry.
    ITypedItem<T>& add_child_item() {
        children_.push_back(create_child_(*this, shared_key()));
        return *children_.back();
    }

    void load(const OrderedJson& value) override {
        if (!value.is_array()) throw SchemaLoadError("Key " + in_quotes(full_path()) + " value is not a list");
        for (const auto& element : value) {
            Child child = create_child_(*this, shared_key());
            child->load(element);
            children_.push_back(std::move(child));
        }
    }

    [[nodiscard]] std::optional<OrderedJson> save() const override {
        OrderedJson array = OrderedJson::array();
        for (const auto& child : children_) array.push_back(child->save().value_or(OrderedJson()));
        return array;
    }

private:
    ChildCreator create_child_;
    std::vector<Child> children_;
};

}  // namespace torvix
