#pragma once

#include <functional>

#include "common/output/print/printer.hpp"
#include "common/util/json_text.hpp"

namespace torvix {

enum class ConfigMigrationResult { NOT_NEEDED = 0, FAILED = 1, SUCCESSFUL = 2 };

// Brings a loaded document up to date in place (document, normal printer, error printer).
using ConfigMigration = std::function<ConfigMigrationResult(OrderedJson&, IPrinter&, IPrinter&)>;

}  // namespace torvix
