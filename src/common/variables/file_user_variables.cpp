/*
 * Keeps user variables in memory in insertion order and moves them to and from a JSON file.
 * Lookups and edits touch just the map; the file is read by load and written by save. The two
 * share load_was_successful_, which starts true, is cleared by any problem in load and is never
 * set back, so save then declines for the rest of the object's life. Outcomes are reported as
 * lines on the given printers.
 */
#include "common/variables/file_user_variables.hpp"

#include <string>
#include <system_error>

#include "common/system/file_system.hpp"
#include "common/util/file_io.hpp"
#include "common/util/json_text.hpp"
#include "common/util/quote.hpp"
#include "common/variables/variable_name.hpp"

namespace torvix {

namespace {

std::string index_text(std::size_t index) { return "Variable at index #" + std::to_string(index); }

}  // namespace

std::optional<std::string> FileUserVariables::try_retrieve(std::string_view name) const {
    // The value is copied out, so the result stays valid when the variable is later changed or
    // deleted.
    const std::string* value = map_of_name_to_value_.try_get(name);
    return value == nullptr ? std::nullopt : std::optional<std::string>(*value);
}

std::vector<std::string> FileUserVariables::get_list_of_names() const {
    std::vector<std::string> names;
    names.reserve(map_of_name_to_value_.size());
    for (const auto& [name, value] : map_of_name_to_value_) names.push_back(name);
    return names;
}

std::vector<std::pair<std::string, std::string>> FileUserVariables::get_list_of_variables() const {
    return {map_of_name_to_value_.begin(), map_of_name_to_value_.end()};
}

void FileUserVariables::set(const std::string& name, const std::string& value) { map_of_name_to_value_.set(name, value); }

bool FileUserVariables::try_delete(std::string_view name) { return map_of_name_to_value_.erase(name); }

void FileUserVariables::delete_all() { map_of_name_to_value_.clear(); }

void FileUserVariables::load(IPrinter& normal, IPrinter& warning, IPrinter& error) {
    const std::string path_text = in_quotes(path_.string());
    std::error_code exists_error;
    // A missing file is no failure: the store stays as it is and saving remains allowed. If the
    // existence check itself fails, the read below is still tried, so that the problem is
    // reported.
    if (!std::filesystem::exists(path_, exists_error) && !exists_error) return;

    std::string reason;
    std::optional<OrderedJson> root;
    // Parsing runs only after a successful read, so reason comes from the step that failed.
    if (const auto content = try_read_file(path_, &reason)) root = try_parse_json(*content, &reason);
    if (!root) {
        error.writeln("Unable to load variables from " + path_text + ": " + reason);
        load_was_successful_ = false;
    } else {
        normal.writeln("Loaded variables from " + path_text);
        if (!root->is_object()) {
            error.writeln("Root of variables file is not a JSON dictionary");
            load_was_successful_ = false;
        } else {
            std::size_t index = 0;
            // JSON member names are always strings, so only blank and non-conforming names occur.
            for (const auto& [name, value] : root->items()) {
                // The name and the value are checked independently, so one member can produce two
                // error lines. A refused member does not stop the loop: the valid ones are still
                // stored and usable in this run.
                bool accepted = true;
                if (name.empty()) {
                    error.writeln(index_text(index) + " has a blank name");
                    accepted = false;
                } else if (!is_variable_name(name)) {
                    error.writeln(index_text(index) + " named " + in_quotes(name) + " does not conform to pattern " +
                                  in_quotes(VARIABLE_NAME_PATTERN));
                    accepted = false;
                }
                if (!value.is_string()) {
                    error.writeln(index_text(index) + " named " + in_quotes(name) + " has a value that is not a string");
                    accepted = false;
                }
                if (accepted) {
                    map_of_name_to_value_.set(name, value.get<std::string>());
                } else {
                    load_was_successful_ = false;
                }
                // Counts refused members too, from 0, so the number in a message is the member's
                // place among all of them.
                ++index;
            }
        }
    }
    // Placed after all branches, so that many bad members still give a single warning.
    if (!load_was_successful_) warning.writeln("Variables set or changed at runtime will not be saved to prevent corruption");
}

void FileUserVariables::save(IPrinter& normal, IPrinter& warning, IPrinter& error) {
    const std::string path_text = in_quotes(path_.string());
    // Checked before anything touches the file: the map may lack the members that load refused,
    // and writing it would drop them from the file.
    if (!load_was_successful_) {
        warning.writeln("Variables not saved due to initial loading error");
        return;
    }
    // A file the user made read-only is not to be replaced, though its folder would allow it.
    if (const std::optional<std::string> refusal = try_find_write_refusal(path_)) {
        error.writeln("Unable to save variables to " + path_text + ": " + *refusal);
        return;
    }
    // Building and writing may throw, while save must only report, so failures end as an error
    // line. The success line comes after the write and is skipped when that throws.
    try {
        OrderedJson root = OrderedJson::object();
        // The names are unique already: appended without a search for each.
        auto& members = root.get_ref<OrderedJson::object_t&>();
        members.reserve(map_of_name_to_value_.size());
        for (const auto& [name, value] : map_of_name_to_value_) {
            static_cast<std::vector<OrderedJson::object_t::value_type>&>(members).emplace_back(name, value);
        }
        write_file_atomically(path_, to_indented_sorted_json(root), LinkHandling::WRITE_THROUGH_LINK);
        normal.writeln("Saved variables to " + path_text);
    } catch (const std::exception& failure) {
        error.writeln("Unable to save variables to " + path_text + ": " + failure.what());
    }
}

}  // namespace torvix
