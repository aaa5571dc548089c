#pragma once

#include "common/config/config_migration_result.hpp"
#include "common/output/print/printer.hpp"
#include "common/system/platform.hpp"
#include "common/util/json_text.hpp"

namespace torvix {

// Brings a settings document of an older "configVersion" up to the current layout, in place.
ConfigMigrationResult try_migrate_config(OrderedJson& document, IPrinter& normal_printer, IPrinter& error_printer);

// The same for the launch settings of the platform given (the one the program runs on above).
ConfigMigrationResult try_migrate_config_for_platform(OrderedJson& document, IPrinter& normal_printer,
                                                      IPrinter& error_printer, Platform platform);

}  // namespace torvix
