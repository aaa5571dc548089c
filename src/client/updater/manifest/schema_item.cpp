/*
 * Links nodes to their parents and derives paths by walking up to the root, so no path is stored.
 */
#include "client/updater/manifest/schema_item.hpp"

#include <utility>

namespace torvix {

Item::Item(IGroup* parent, std::shared_ptr<const IKey> key) : parent_(parent), key_(std::move(key)) {
    // The derived object is not constructed yet, so add_child may keep the reference but must not
    // use the child's overrides.
    if (parent_ != nullptr) parent_->add_child(*this);
}

Item::Item(IGroup* parent, std::string key_name) : Item(parent, std::make_shared<const TextKey>(std::move(key_name))) {}

std::string Item::full_path() const {
    if (parent_ == nullptr) return key_->name();
    return child_path(parent_->full_path(), key_->name());
}

std::string child_path(std::string_view group_path, std::string_view key_name) {
    std::string path;
    // The root's name is empty, so "date" under it stays "date", without a leading slash.
    if (!group_path.empty()) {
        path.reserve(group_path.size() + 1 + key_name.size());
        path += group_path;
        path += '/';
    }
    path += key_name;
    return path;
}

}  // namespace torvix
