/*
 * Upgrades a settings document one version at a time until it has the layout of version 4. The
 * text under "configVersion" selects a chain of step functions, which run in order on the same
 * document, each relying on the key paths that the one before left behind. Every step function
 * edits through a ConfigMigrationStep and returns its result. The first result other than
 * SUCCESSFUL ends the chain, and edits made up to then stay in the document.
 */
#include "client/config/config_migration.hpp"

#include <optional>
#include <string>
#include <vector>

#include "client/config/config_migration_step.hpp"
#include "common/util/quote.hpp"

namespace torvix {

namespace {

using MigrationStepFunction = ConfigMigrationResult (*)(OrderedJson&, IPrinter&, IPrinter&, Platform);

// macOS shares the "linux" group with Linux. An unknown platform gives no key, which makes
// migrate_1_to_2 drop the launch settings instead of moving them.
std::optional<std::string> try_platform_key(Platform platform) {
    switch (platform) {
        case Platform::WINDOWS:
            return "windows";
        case Platform::LINUX:
        case Platform::MACOS:
            return "linux";
        case Platform::UNKNOWN:
            break;
    }
    return std::nullopt;
}

// Launch settings moved into one group per platform.
ConfigMigrationResult migrate_1_to_2(OrderedJson& document, IPrinter& normal, IPrinter& error, Platform platform) {
    ConfigMigrationStep step(document, normal, error, "* Migrating config from v1 to v2");
    const std::optional<std::string> platform_key = try_platform_key(platform);
    if (!platform_key) {
        // The settings cannot be told apart by platform, so they start again from the defaults.
        step.delete_key("commands/browse");
        step.delete_key("commands/open");
        return step.result();
    }
    // The platform group is created before the moves because move_key fails when the target's
    // group is absent. On Linux, "commands/open/launchOption" becomes
    // "commands/open/linux/launchOption".
    for (const std::string group : {"commands/browse", "commands/open"}) {
        const std::string platform_group = group + "/" + *platform_key;
        step.create_group(platform_group);
        step.move_key(group + "/customLaunchCommand", platform_group + "/customLaunchCommand");
        step.move_key(group + "/launchOption", platform_group + "/launchOption");
    }
    step.set_key("configVersion", "2");
    return step.result();
}

// The style sheet setting moved up a level; the old default sheet was renamed.
ConfigMigrationResult migrate_2_to_3(OrderedJson& document, IPrinter& normal, IPrinter& error, Platform) {
    ConfigMigrationStep step(document, normal, error, "* Migrating config from v2 to v3");
    // The path is moved out first, since deleting "format/html/css" below would take it along; the
    // rename of the default then looks for it in its new place.
    step.move_key("format/html/css/filePath", "format/html/cssFilePath");
    step.update_key_if("format/html/cssFilePath", "default.css", "default-light.css");
    step.delete_key("format/html/css");
    step.set_key("configVersion", "3");
    return step.result();
}

// "commands" became "launch", "browse" became "summary" and the command keys were shortened.
ConfigMigrationResult migrate_3_to_4(OrderedJson& document, IPrinter& normal, IPrinter& error, Platform) {
    ConfigMigrationStep step(document, normal, error, "* Migrating config from v3 to v4");
    // Inner keys are renamed while their old paths still hold. Once "commands/browse" has moved, a
    // path through it finds no group and the rename would be skipped silently.
    step.move_key("commands/browse/linux/customLaunchCommand", "commands/browse/linux/customCommand");
    step.move_key("commands/browse/windows/customLaunchCommand", "commands/browse/windows/customCommand");
    step.move_key("commands/browse", "commands/summary");
    step.move_key("commands/open/linux/customLaunchCommand", "commands/open/linux/customCommand");
    step.move_key("commands/open/windows/customLaunchCommand", "commands/open/windows/customCommand");
    step.move_key("commands", "launch");
    step.set_key("configVersion", "4");
    return step.result();
}

// Version "2" gives two steps, 2 to 3 and 3 to 4. The empty chain of "4" means nothing to do,
// while no chain at all means an unknown version. A new layout therefore needs its step at the end
// of each existing chain and an empty chain of its own.
std::optional<std::vector<MigrationStepFunction>> try_chain_for(const std::string& version) {
    if (version == "1") return std::vector<MigrationStepFunction>{migrate_1_to_2, migrate_2_to_3, migrate_3_to_4};
    if (version == "2") return std::vector<MigrationStepFunction>{migrate_2_to_3, migrate_3_to_4};
    if (version == "3") return std::vector<MigrationStepFunction>{migrate_3_to_4};
    if (version == "4") return std::vector<MigrationStepFunction>{};
    return std::nullopt;
}

}  // namespace

ConfigMigrationResult try_migrate_config(OrderedJson& document, IPrinter& normal_printer, IPrinter& error_printer) {
    return try_migrate_config_for_platform(document, normal_printer, error_printer, PLATFORM);
}

ConfigMigrationResult try_migrate_config_for_platform(OrderedJson& document, IPrinter& normal_printer,
                                                      IPrinter& error_printer, Platform platform) {
    const OrderedJson* version_entry = nullptr;
    if (document.is_object()) {
        const auto entry = document.find("configVersion");
        // A JSON number such as 3 is refused too, as the known versions are compared as text.
        if (entry != document.end() && entry->is_string()) version_entry = &*entry;
    }
    if (version_entry == nullptr) {
        error_printer.writeln(
            "Unable to identify current config version because key 'configVersion' is missing or not text");
        return ConfigMigrationResult::FAILED;
    }
    const std::string version = version_entry->get<std::string>();
    const auto chain = try_chain_for(version);
    if (!chain) {
        error_printer.writeln("Unknown config file version " + in_quotes(version) +
                              " specified by key 'configVersion'");
        return ConfigMigrationResult::FAILED;
    }
    // This value survives when the chain is empty, so a document already at version 4 reports
    // NOT_NEEDED.
    ConfigMigrationResult result = ConfigMigrationResult::NOT_NEEDED;
    for (const MigrationStepFunction step : *chain) {
        result = step(document, normal_printer, error_printer, platform);
        if (result != ConfigMigrationResult::SUCCESSFUL) break;
    }
    return result;
}

}  // namespace torvix
