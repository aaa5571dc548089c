/*
 * Reads and writes a JSON object through a list of registered children. Loading hands each
 * document member to the child of that name, then looks for mandatory children that were left out;
 * saving asks the children in registration order. A load that throws is not rolled back: children
 * already loaded keep their new values.
 */
#include "client/updater/manifest/static_group.hpp"

#include <algorithm>
#include <utility>

#include "common/util/quote.hpp"

namespace torvix {

StaticGroup::StaticGroup(IGroup* parent, std::shared_ptr<const IKey> key) : Item(parent, std::move(key)) {}

StaticGroup::StaticGroup(IGroup* parent, std::string key_name) : Item(parent, std::move(key_name)) {}

// Stores just the address, since the child may still be under construction at this point; the
// child must stay in place for as long as the group uses it.
void StaticGroup::add_child(IItem& child) {
    children_.push_back(&child);
}

IItem* StaticGroup::find_child(const std::string& key_name) const {
    const auto it = std::find_if(children_.begin(), children_.end(),
                                 [&](const IItem* child) { return child->key().name() == key_name; });
    return it == children_.end() ? nullptr : *it;
}

void StaticGroup::load(const OrderedJson& value) {
    const std::string path = full_path();
    if (!value.is_object()) throw SchemaLoadError("Key " + in_quotes(path) + " value is not a group");
    std::vector<const IItem*> present;
    for (const auto& [key_name, member] : value.items()) {
        if (key_name.empty()) throw SchemaLoadError("Key " + in_quotes(path + "/") + " is blank");
        IItem* child = find_child(key_name);
        if (child == nullptr) throw SchemaLoadError("Key " + in_quotes(child_path(path, key_name)) + " is unknown");
        child->load(member);
        present.push_back(child);
    }
    // Runs after the whole object is read, since members may come in any order. An absent optional
    // child is left untouched.
    for (const IItem* child : children_) {
        if (child->is_mandatory() && std::find(present.begin(), present.end(), child) == present.end()) {
            throw SchemaLoadError("Key " + in_quotes(child_path(path, child->key().name())) + " is missing");
        }
    }
}

std::optional<OrderedJson> StaticGroup::save() const {
    OrderedJson object = OrderedJson::object();
    for (const IItem* child : children_) {
        auto saved = child->save();
        if (saved) {
            object[child->key().name()] = std::move(*saved);
        } else if (child->is_mandatory()) {
            // Keeps the member present, as null, when a mandatory child has nothing to save.
            object[child->key().name()] = nullptr;
        }
    }
    return object;
}

}  // namespace torvix
