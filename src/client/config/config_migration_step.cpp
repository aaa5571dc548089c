/*
 * Carries out the single edits of one migration on a settings tree, addressing entries by
 * slash-separated paths. Most edits resolve the group part with find_group and then work on the
 * last key in it; create_group walks the whole path and adds what is missing. An absent source is
 * passed over quietly, whereas an absent target group or a non-group on the way prints an error
 * and marks the step as failed. A failure does not stop later edits.
 */
#include "client/config/config_migration_step.hpp"

#include <utility>
#include <vector>

#include "common/util/quote.hpp"

namespace torvix {

namespace {

std::vector<std::string> split_path(std::string_view path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = path.find('/', start);
        parts.emplace_back(
            path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        if (slash == std::string_view::npos) return parts;
        start = slash + 1;
    }
}

// The group path and the key of a path: "a/b/c" → ("a/b", "c"), "c" → ("", "c").
std::pair<std::string_view, std::string> split_key(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return {std::string_view{}, std::string(path)};
    return {path.substr(0, slash), std::string(path.substr(slash + 1))};
}

}  // namespace

ConfigMigrationStep::ConfigMigrationStep(OrderedJson& document, IPrinter& normal_printer, IPrinter& error_printer,
                                         std::string_view heading)
    : document_(document), normal_printer_(normal_printer), error_printer_(error_printer) {
    normal_printer_.writeln(heading);
}

void ConfigMigrationStep::fail(const std::string& message) {
    error_printer_.writeln(message);
    is_successful_ = false;
}

// Null has two meanings: a missing part is left for the caller to judge, while a part that is not
// a group has already been reported as a failure. The pointer leads into the document, so it must
// not be kept across an edit that adds or erases entries.
OrderedJson* ConfigMigrationStep::find_group(std::string_view path) {
    OrderedJson* group = &document_;
    // The empty path means the document itself. It is caught here because split_path would turn it
    // into one empty part, to be looked up as a key.
    if (path.empty()) return group;
    for (const std::string& part : split_path(path)) {
        const auto entry = group->find(part);
        if (entry == group->end()) return nullptr;
        if (!entry->is_object()) {
            fail("Failed to find group " + in_quotes(path) + " because part " + in_quotes(part) + " is not a group");
            return nullptr;
        }
        group = &*entry;
    }
    return group;
}

void ConfigMigrationStep::create_group(std::string_view path) {
    OrderedJson* group = &document_;
    for (const std::string& part : split_path(path)) {
        const auto entry = group->find(part);
        if (entry == group->end()) {
            group = &((*group)[part] = OrderedJson::object());
            normal_printer_.writeln("- Created " + in_quotes(path));
        } else if (!entry->is_object()) {
            // Reached only before anything was created: a new group is empty, so the parts below
            // it are missing too and get created.
            fail("Failed to create group " + in_quotes(path) + " because part " + in_quotes(part) +
                 " already exists and is not a group");
            return;
        } else {
            group = &*entry;
        }
    }
}

void ConfigMigrationStep::move_key(std::string_view source, std::string_view target) {
    const auto [source_group_path, source_key] = split_key(source);
    const auto [target_group_path, target_key] = split_key(target);
    OrderedJson* source_group = find_group(source_group_path);
    if (source_group == nullptr) return;
    // Checked before anything is taken out, so a missing target leaves the source in place. It
    // counts as a failure even when there is no source key to move.
    if (find_group(target_group_path) == nullptr) {
        fail("Failed to find group " + in_quotes(target));
        return;
    }
    const auto entry = source_group->find(source_key);
    if (entry == source_group->end()) return;
    // Erasing destroys the entry, so its value is taken out first. A null value is then dropped,
    // not moved.
    OrderedJson value = std::move(*entry);
    source_group->erase(source_key);
    if (value.is_null()) return;
    // Removing the source may have moved the target's map, so it is looked up again.
    OrderedJson* target_group = find_group(target_group_path);
    // Happens when the target lay inside what was moved: for "a" to "a/b", group "a" is gone once
    // its value has been taken out.
    if (target_group == nullptr) {
        fail("Failed to find group " + in_quotes(target));
        return;
    }
    (*target_group)[target_key] = std::move(value);
    normal_printer_.writeln("- Shifted " + in_quotes(source) + " to " + in_quotes(target));
}

void ConfigMigrationStep::set_key(std::string_view path, const OrderedJson& value) {
    const auto [group_path, key] = split_key(path);
    OrderedJson* group = find_group(group_path);
    if (group == nullptr) {
        fail("Failed to find group " + in_quotes(path));
        return;
    }
    (*group)[key] = value;
    normal_printer_.writeln("- Changed " + in_quotes(path));
}

void ConfigMigrationStep::update_key_if(std::string_view path, const OrderedJson& old_value,
                                        const OrderedJson& new_value) {
    const auto [group_path, key] = split_key(path);
    OrderedJson* group = find_group(group_path);
    if (group == nullptr) return;
    const auto entry = group->find(key);
    // Only the exact old value is replaced, so a style sheet chosen by the user, say "my.css", is
    // kept.
    if (entry == group->end() || *entry != old_value) return;
    *entry = new_value;
    normal_printer_.writeln("- Updated " + in_quotes(path));
}

void ConfigMigrationStep::delete_key(std::string_view path) {
    const auto [group_path, key] = split_key(path);
    OrderedJson* group = find_group(group_path);
    if (group == nullptr || group->empty()) return;
    // The number of entries erased is 0 for an absent key, which then leaves no message.
    if (group->erase(key) > 0) normal_printer_.writeln("- Removed " + in_quotes(path));
}

}  // namespace torvix
