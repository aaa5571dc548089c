/*
 * Moves a file name between JSON and the shared cell through a codec given the path rule. Loading
 * changes the cell's content, not the cell, so a PathRef handed out earlier stays current; when
 * decoding throws, the old value remains.
 */
#include "client/updater/manifest/path_item.hpp"

#include <utility>

namespace torvix {

PathItem::PathItem(IGroup* parent, std::shared_ptr<const IKey> key, PathRule rule)
    : Item(parent, std::move(key)), codec_{rule}, cell_(std::make_shared<SimpleRef<std::filesystem::path>>()) {}

PathItem::PathItem(IGroup* parent, std::string key_name, PathRule rule)
    : Item(parent, std::move(key_name)), codec_{rule}, cell_(std::make_shared<SimpleRef<std::filesystem::path>>()) {}

void PathItem::load(const OrderedJson& value) {
    cell_->set(codec_.load(value, *this));
}

std::optional<OrderedJson> PathItem::save() const {
    return codec_.save(cell_->get());
}

}  // namespace torvix
