#pragma once

#include <string>
#include <vector>

#include "common/config/config.hpp"
#include "common/config/config_item.hpp"
#include "common/output/print/printer.hpp"
#include "common/variables/user_variables.hpp"

namespace torvix {

// What the configuration dialog stores on "Save", kept free of widgets. Rows are in the dialog's
// order, top first.

struct VariableRow {
    std::string name;
    std::string value;
};

struct LeafEdit {
    const IConfigLeaf* leaf;
    std::string value;
};

struct SavePrinters {
    IPrinter& normal;
    IPrinter& warning;
    IPrinter& error;
};

// Writes one error line per fault and runs every check; true when the rows can be stored.
bool validate_variable_rows(const std::vector<VariableRow>& rows, IPrinter& error_printer);

// "new1", "new2", ...: the first that none of the names uses.
[[nodiscard]] std::string next_new_variable_name(const std::vector<std::string>& names_in_use);

// Validates the rows and, when they are valid, stores the leaf values and saves the settings, then
// replaces every variable by the named rows and saves them. False when validation failed, and
// then nothing is stored.
bool store_configuration(IPersistentConfig& config, const std::vector<LeafEdit>& leaf_edits,
                         IPersistentUserVariables& user_variables, const std::vector<VariableRow>& rows,
                         const SavePrinters& printers);

}  // namespace torvix
