/*
 * Checks the rows of the configuration dialog and writes them to the settings and the user
 * variables, reporting through printers the caller supplies. Saving runs validation first and
 * returns before either store is touched if it fails; after that the settings are written
 * completely before the variables. Picking a name for a new row is separate from that path.
 * Nothing is kept between calls.
 */
#include "client/view/gui/dialogs/config_dialog_save.hpp"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "common/util/quote.hpp"
#include "common/variables/variable_name.hpp"

namespace torvix {

bool validate_variable_rows(const std::vector<VariableRow>& rows, IPrinter& error_printer) {
    bool valid = true;
    for (const VariableRow& row : rows) {
        if (!row.name.empty() && !is_variable_name(row.name)) {
            error_printer.writeln("Variable name " + in_quotes(row.name) + " does not match pattern " +
                                  std::string(VARIABLE_NAME_PATTERN));
            valid = false;
        }
    }
    // Each repeated name once, in the order it first appears.
    std::vector<std::pair<std::string, std::size_t>> counts;
    // Names a, b, a, a become the entries (a, 3) and (b, 1), which gives one error line for a
    // rather than one per repeat.
    for (const VariableRow& row : rows) {
        auto found =
            std::find_if(counts.begin(), counts.end(), [&](const auto& entry) { return entry.first == row.name; });
        if (found == counts.end()) {
            counts.emplace_back(row.name, 1);
        } else {
            ++found->second;
        }
    }
    for (const auto& [name, count] : counts) {
        if (count > 1) {
            error_printer.writeln("Variable name " + in_quotes(name) + " occurs " + std::to_string(count) + " times");
            valid = false;
        }
    }
    // A row blank in both fields passes this check; store_configuration leaves it out when it sets
    // the variables.
    if (std::any_of(rows.begin(), rows.end(),
                    [](const VariableRow& row) { return row.name.empty() && !row.value.empty(); })) {
        error_printer.writeln("At least one variable has a blank name");
        valid = false;
    }
    return valid;
}

std::string next_new_variable_name(const std::vector<std::string>& names_in_use) {
    // Gaps are filled: with new1 and new3 in use the result is new2. The list is finite, so some
    // number is free and the loop ends.
    for (std::size_t number = 1;; ++number) {
        std::string name = "new" + std::to_string(number);
        if (std::find(names_in_use.begin(), names_in_use.end(), name) == names_in_use.end()) return name;
    }
}

bool store_configuration(IPersistentConfig& config, const std::vector<LeafEdit>& leaf_edits,
                         IPersistentUserVariables& user_variables, const std::vector<VariableRow>& rows,
                         const SavePrinters& printers) {
    printers.normal.writeln("Checking variables");
    if (!validate_variable_rows(rows, printers.error)) return false;

    printers.normal.writeln("Saving config file");
    for (const LeafEdit& edit : leaf_edits) {
        if (edit.leaf->is_protected()) continue;
        // A refused value that differs from the stored one would be lost without a word; an
        // unchanged one under a damaged group is not worth a line.
        if (!edit.leaf->try_set_value(config, edit.value) && edit.leaf->fetch_value_or_default(config) != edit.value) {
            printers.error.writeln("Unable to set config entry " + in_quotes(edit.leaf->full_path()) + " to " +
                                   in_quotes(edit.value));
        }
    }
    // Reached even when values were refused above, so one bad entry does not hold back the others.
    config.save(printers.normal, printers.warning, printers.error);

    printers.normal.writeln("Saving variables file");
    // Clearing first makes deleted and renamed rows disappear: after renaming a to b, a would
    // otherwise stay beside it. The old set is gone from here on, which is why validation has to
    // come before.
    user_variables.delete_all();
    for (const VariableRow& row : rows) {
        if (!row.name.empty()) user_variables.set(row.name, row.value);
    }
    user_variables.save(printers.normal, printers.warning, printers.error);
    // True means that the rows were valid; refused settings show up only in what the error printer
    // received.
    return true;
}

}  // namespace torvix
