/*
 * Connects a leaf to its entry in the document: the keys of the ancestor groups lead from the root
 * to the map that holds it, and both reading and storing take that walk. The walk is repeated on
 * every access, so it follows the document as it currently stands. Storing can create the entry
 * itself but not a missing group above it, in which case it returns false.
 */
#include "common/config/config_leaf.hpp"

#include <vector>

namespace torvix {

ConfigLeaf::ConfigLeaf(IConfigGroup& parent, std::string key_name, bool is_protected)
    : parent_(&parent), key_name_(std::move(key_name)), is_protected_(is_protected) {
    parent.add_child(*this);
}

std::string ConfigLeaf::full_path() const {
    return join_config_path(parent_->full_path(), key_name_);
}

void ConfigLeaf::report_redundancy(const OrderedJson&, IPrinter&) const {}

bool ConfigLeaf::try_remove_redundancy(OrderedJson&, IPrinter&) const {
    return false;
}

bool ConfigLeaf::try_add_missing(OrderedJson&, IPrinter&) const {
    return false;
}

const OrderedJson* ConfigLeaf::try_find_group_map(const OrderedJson& root) const {
    std::vector<const std::string*> keys;
    // Keys are collected from the leaf upwards and then followed in reverse; the root is left out
    // because its map is the document itself. For a leaf at "a/b/c" this collects b, a and
    // descends through a, then b.
    for (const IConfigGroup* group = parent_; group != nullptr && group->parent() != nullptr; group = group->parent()) {
        keys.push_back(&group->key_name());
    }
    if (!root.is_object()) return nullptr;
    const OrderedJson* map = &root;
    for (auto key = keys.rbegin(); key != keys.rend(); ++key) {
        const auto entry = map->find(**key);
        if (entry == map->end() || !entry->is_object()) return nullptr;
        map = &*entry;
    }
    return map;
}

OrderedJson* ConfigLeaf::try_find_group_map(OrderedJson& root) const {
    return const_cast<OrderedJson*>(try_find_group_map(static_cast<const OrderedJson&>(root)));
}

const std::string* ConfigLeaf::try_fetch_text(const IConfig& config) const {
    const OrderedJson* map = try_find_group_map(config.dictionary());
    if (map == nullptr) return nullptr;
    const auto entry = map->find(key_name_);
    if (entry == map->end() || !entry->is_string()) return nullptr;
    // This points into the document, so it must not be kept across a change to the entry.
    return &entry->get_ref<const std::string&>();
}

bool ConfigLeaf::try_store_text(IConfig& config, std::string_view value) const {
    OrderedJson* map = try_find_group_map(config.dictionary());
    if (map == nullptr) return false;
    (*map)[key_name_] = std::string(value);
    return true;
}

}  // namespace torvix
