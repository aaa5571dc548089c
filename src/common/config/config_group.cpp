/*
 * Walks a settings document and its schema side by side: a group handles the keys of its own map
 * and passes each known entry on to the child it belongs to, so one call on the root reaches the
 * whole tree. Validation and the redundancy report only print, while purging and adding change the
 * document in place and return whether they changed anything. Children are kept in the order they
 * registered, which is also the order in which defaults are built and missing entries are added.
 */
#include "common/config/config_group.hpp"

#include "common/util/quote.hpp"

namespace torvix {

namespace {

// A key that holds null counts as absent, so validation skips it and try_add_missing replaces it
// with the default.
bool is_present(const OrderedJson& map, const std::string& key) {
    const auto entry = map.find(key);
    return entry != map.end() && !entry->is_null();
}

}  // namespace

ConfigGroup::ConfigGroup() = default;

ConfigGroup::ConfigGroup(IConfigGroup& parent, std::string key_name)
    : parent_(&parent), key_name_(std::move(key_name)) {
    // The parent keeps only the address, so this object must stay alive for as long as the
    // parent's children are walked.
    parent.add_child(*this);
}

OrderedJson ConfigGroup::default_value() const {
    OrderedJson map = OrderedJson::object();
    for (const IConfigItem* child : children_) map[child->key_name()] = child->default_value();
    return map;
}

std::string ConfigGroup::full_path() const {
    // The recursion ends at the root, whose path is empty: for group "b" inside group "a" it
    // builds "", then "a", then "a/b".
    return parent_ == nullptr ? std::string{} : join_config_path(parent_->full_path(), key_name_);
}

void ConfigGroup::validate_existing(const OrderedJson& value, IPrinter& error_printer) const {
    if (!value.is_object()) {
        error_printer.writeln("Config entry " + in_quotes(full_path()) + " is not a group");
        return;
    }
    for (const IConfigItem* child : children_) {
        if (is_present(value, child->key_name())) child->validate_existing(value.at(child->key_name()), error_printer);
    }
}

void ConfigGroup::report_redundancy(const OrderedJson& value, IPrinter& warning_printer) const {
    if (!value.is_object()) return;
    const std::string path = full_path();
    for (const auto& [key, entry] : value.items()) {
        if (const IConfigItem* child = try_find_child(key)) {
            child->report_redundancy(entry, warning_printer);
        } else {
            warning_printer.writeln("Config entry " + in_quotes(join_config_path(path, key)) + " is not recognised");
        }
    }
}

bool ConfigGroup::try_remove_redundancy(OrderedJson& value, IPrinter& normal_printer) const {
    if (!value.is_object()) return false;
    bool removed = false;
    // Erasing during the loop would disturb the iteration over the same map, so unknown keys are
    // gathered first and erased afterwards.
    std::vector<std::string> unknown_keys;
    for (auto& [key, entry] : value.items()) {
        if (const IConfigItem* child = try_find_child(key)) {
            // The call stands to the left of || so that it still runs once an earlier child has
            // removed something.
            removed = child->try_remove_redundancy(entry, normal_printer) || removed;
        } else {
            unknown_keys.push_back(key);
        }
    }
    const std::string path = full_path();
    for (const std::string& key : unknown_keys) {
        value.erase(key);
        normal_printer.writeln("Removed unrecognised config entry " + in_quotes(join_config_path(path, key)));
        removed = true;
    }
    return removed;
}

bool ConfigGroup::try_add_missing(OrderedJson& value, IPrinter& normal_printer) const {
    if (!value.is_object()) return false;
    bool added = false;
    for (const IConfigItem* child : children_) {
        if (!is_present(value, child->key_name())) {
            // A missing group receives its complete default map in one step, so it gets one
            // message rather than one for each entry below it.
            normal_printer.writeln("Added config entry " + in_quotes(child->full_path()));
            value[child->key_name()] = child->default_value();
            added = true;
        } else {
            added = child->try_add_missing(value[child->key_name()], normal_printer) || added;
        }
    }
    return added;
}

std::vector<std::string> ConfigGroup::list_of_child_names() const {
    std::vector<std::string> names;
    names.reserve(children_.size());
    for (const IConfigItem* child : children_) names.push_back(child->key_name());
    return names;
}

std::vector<const IConfigGroup*> ConfigGroup::list_of_child_groups() const {
    std::vector<const IConfigGroup*> groups;
    for (const IConfigItem* child : children_) {
        // IConfigItem is a virtual base, from which static_cast cannot go down; dynamic_cast also
        // filters out the children of the other kind.
        if (const auto* group = dynamic_cast<const IConfigGroup*>(child)) groups.push_back(group);
    }
    return groups;
}

std::vector<const IConfigLeaf*> ConfigGroup::list_of_child_leaves() const {
    std::vector<const IConfigLeaf*> leaves;
    for (const IConfigItem* child : children_) {
        if (const auto* leaf = dynamic_cast<const IConfigLeaf*>(child)) leaves.push_back(leaf);
    }
    return leaves;
}

const IConfigItem* ConfigGroup::try_find_child(std::string_view key) const {
    for (const IConfigItem* child : children_) {
        // If two children share a key, the first one registered is found, although default_value()
        // keeps the value of the last.
        if (child->key_name() == key) return child;
    }
    return nullptr;
}

const IConfigGroup* ConfigGroup::try_find_child_group(std::string_view key) const {
    // An unknown key and a child of the wrong kind both give nullptr, since dynamic_cast passes a
    // null pointer through.
    return dynamic_cast<const IConfigGroup*>(try_find_child(key));
}

const IConfigLeaf* ConfigGroup::try_find_child_leaf(std::string_view key) const {
    return dynamic_cast<const IConfigLeaf*>(try_find_child(key));
}

}  // namespace torvix
