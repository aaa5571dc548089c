#pragma once

#include <filesystem>

#include "common/config/config.hpp"
#include "common/config/config_item.hpp"
#include "common/config/config_migration_result.hpp"

namespace torvix {

// The settings document kept in a JSON file. A load that fails leaves the defaults in place and
// refuses every later save, so that a file that could not be read is never overwritten.
class JsonConfigFile : public IPersistentConfig {
public:
    JsonConfigFile(std::filesystem::path file_path, const IConfigGroup& schema, ConfigMigration migration = {});

    void load(IPrinter& normal_printer, IPrinter& warning_printer, IPrinter& error_printer) override;
    void save(IPrinter& normal_printer, IPrinter& warning_printer, IPrinter& error_printer) override;
    bool try_purge(IPrinter& normal_printer) override;

    OrderedJson& dictionary() override { return document_; }
    [[nodiscard]] const OrderedJson& dictionary() const override { return document_; }

    [[nodiscard]] const std::filesystem::path& file_path() const { return file_path_; }
    [[nodiscard]] std::filesystem::path backup_path() const;
    [[nodiscard]] bool load_was_successful() const { return load_was_successful_; }

private:
    std::filesystem::path file_path_;
    const IConfigGroup& schema_;
    ConfigMigration migration_;
    OrderedJson document_;
    bool load_was_successful_ = true;
};

}  // namespace torvix
